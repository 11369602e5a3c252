/*
 * Derives a final class from IOrbelFFT whose only method does nothing.
 */
#pragma once

#include "Audio/Sound/IOrbelFFT.hpp"

namespace orb {

class CFFT final : public IOrbelFFT {
public:
    void init() override {}
};

} // namespace orb
