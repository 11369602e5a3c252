/*
 * A download service whose per-frame step does nothing and keeps no state.
 */
#pragma once

#include "Stubs/Desktop/IOrbelInternet.hpp"

namespace orb {

class CInternet final : public IOrbelInternet {
public:
    void update() override {}
};

} // namespace orb
