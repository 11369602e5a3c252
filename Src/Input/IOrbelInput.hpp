#pragma once

namespace orb {

// Placeholder until the subsystem's own operations are written.
class IOrbelInput {
public:
    virtual ~IOrbelInput() = default;
};

} // namespace orb
