#pragma once

#include "Audio/Sound/IOrbelFFT.hpp"

namespace orb {

class CFFT final : public IOrbelFFT {
};

} // namespace orb
