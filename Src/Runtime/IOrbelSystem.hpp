#pragma once

namespace orb {

// Placeholder until the subsystem's own operations are written.
class IOrbelSystem {
public:
    virtual ~IOrbelSystem() = default;
};

} // namespace orb
