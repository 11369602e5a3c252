/*
 * A spectrum service whose init does nothing, as it keeps no tables or state.
 */
#pragma once

#include "Stubs/Sound/IOrbelFFT.hpp"

namespace orb {

class CFFT final : public IOrbelFFT {
public:
    void init() override {}
};

} // namespace orb
