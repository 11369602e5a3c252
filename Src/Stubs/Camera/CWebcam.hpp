#pragma once

#include "Stubs/Camera/IOrbelWebcam.hpp"

namespace orb {

// This engine has no camera capture: opening a camera always reports failure.
class CWebcam final : public IOrbelWebcam {
public:
    bool initCamera() override { return false; }
};

} // namespace orb
