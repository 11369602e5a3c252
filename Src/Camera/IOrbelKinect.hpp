#pragma once

namespace orb {

// Placeholder until the subsystem's own operations are written.
class IOrbelKinect {
public:
    virtual ~IOrbelKinect() = default;
};

} // namespace orb
