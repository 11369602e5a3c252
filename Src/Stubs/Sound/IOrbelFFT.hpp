#pragma once

namespace orb {

// Spectra by fast Fourier transform.
class IOrbelFFT {
public:
    virtual ~IOrbelFFT() = default;
    virtual void init() = 0;
};

} // namespace orb
