#pragma once

namespace orb {

// The depth sensor.
class IOrbelKinect {
public:
    virtual ~IOrbelKinect() = default;
    // Per-frame step; there is no sensor to read on this platform.
    virtual void update() = 0;
};

} // namespace orb
