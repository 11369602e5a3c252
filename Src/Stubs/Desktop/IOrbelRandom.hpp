#pragma once

#include <cstdint>

namespace orb {

// Random numbers.
class IOrbelRandom {
public:
    virtual ~IOrbelRandom() = default;
    // Restarts the sequence from a seed.
    virtual void seed(std::uint32_t value) = 0;
    // The next 32-bit value of the sequence.
    virtual std::uint32_t next() = 0;
    // A value in [minimum, maximum] (the bounds swapped when given the wrong way round).
    virtual std::int32_t range(std::int32_t minimum, std::int32_t maximum) = 0;
    // A value in [0, 1).
    virtual double real() = 0;
};

} // namespace orb
