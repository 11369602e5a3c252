#pragma once

#include "Stubs/Sound/IOrbelWave.hpp"

namespace orb {

// Needs no library of its own: there is nothing that can fail to load.
class CWave final : public IOrbelWave {
public:
    bool init() override { return true; }
};

} // namespace orb
