#pragma once

namespace orb {

// Camera capture.
class IOrbelWebcam {
public:
    virtual ~IOrbelWebcam() = default;
    // Opens the camera (on the window thread); false when no camera can be used.
    virtual bool initCamera() = 0;
};

} // namespace orb
