/*
 * A depth sensor whose per-frame step does nothing and keeps no state.
 */
#pragma once

#include "Stubs/Camera/IOrbelKinect.hpp"

namespace orb {

class CKinect final : public IOrbelKinect {
public:
    void update() override {}
};

} // namespace orb
