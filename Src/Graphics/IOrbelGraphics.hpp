#pragma once

namespace orb {

// Placeholder until the subsystem's own operations are written.
class IOrbelGraphics {
public:
    virtual ~IOrbelGraphics() = default;
};

} // namespace orb
