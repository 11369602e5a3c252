#pragma once

namespace orb {

// Placeholder until the subsystem's own operations are written.
class IOrbelFFT {
public:
    virtual ~IOrbelFFT() = default;
};

} // namespace orb
