#pragma once

#include "Audio/Midi/IOrbelMidi.hpp"

namespace orb {

class CMidi final : public IOrbelMidi {
};

} // namespace orb
