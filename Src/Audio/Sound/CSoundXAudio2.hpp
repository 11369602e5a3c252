/*
 * Derives a final class from IOrbelSound, adding no members.
 */
#pragma once

#include "Audio/Sound/IOrbelSound.hpp"

namespace orb {

class CSoundXAudio2 final : public IOrbelSound {
};

} // namespace orb
