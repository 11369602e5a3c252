#pragma once

namespace orb {

// Placeholder until the subsystem's own operations are written.
class IOrbelRenderer {
public:
    virtual ~IOrbelRenderer() = default;
};

} // namespace orb
