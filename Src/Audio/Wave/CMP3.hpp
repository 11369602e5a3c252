#pragma once

#include "Audio/Wave/IOrbelMP3.hpp"

namespace orb {

class CMP3 final : public IOrbelMP3 {
};

} // namespace orb
