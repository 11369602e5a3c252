#pragma once

#include <random>

#include "Stubs/Desktop/IOrbelRandom.hpp"

namespace orb {

// A Mersenne Twister seeded from the system's random source.
class CRandom final : public IOrbelRandom {
public:
    CRandom();
    void seed(std::uint32_t value) override;
    std::uint32_t next() override;
    std::int32_t range(std::int32_t minimum, std::int32_t maximum) override;
    double real() override;

private:
    std::mt19937 m_engine;
};

} // namespace orb
