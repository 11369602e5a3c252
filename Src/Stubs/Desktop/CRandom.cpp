/*
 * Draws integers and reals from one shared engine, so each call advances the sequence the others
 * see, and seed restarts it for all of them.
 */
#include "Stubs/Desktop/CRandom.hpp"

#include <utility>

namespace orb {

CRandom::CRandom() : m_engine(std::random_device{}()) {}

void CRandom::seed(std::uint32_t value) { m_engine.seed(value); }

std::uint32_t CRandom::next() { return static_cast<std::uint32_t>(m_engine()); }

std::int32_t CRandom::range(std::int32_t minimum, std::int32_t maximum) {
    // The distribution requires minimum <= maximum; otherwise its behaviour is undefined.
    if (minimum > maximum) {
        std::swap(minimum, maximum);
    }
    return std::uniform_int_distribution<std::int32_t>(minimum, maximum)(m_engine);
}

double CRandom::real() { return std::uniform_real_distribution<double>(0.0, 1.0)(m_engine); }

} // namespace orb
