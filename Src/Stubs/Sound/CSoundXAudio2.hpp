#pragma once

#include "Stubs/Sound/IOrbelSound.hpp"

namespace orb {

// The engine plays no sounds of its own, so there is no device to open at start-up.
class CSoundXAudio2 final : public IOrbelSound {
public:
    bool init() override { return true; }
};

} // namespace orb
