#pragma once

namespace orb {

// Placeholder until the subsystem's own operations are written.
class IOrbelSound {
public:
    virtual ~IOrbelSound() = default;
};

} // namespace orb
