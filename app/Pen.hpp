#pragma once

#include "Orbel/Image.hpp"

#include <cstdint>

namespace tessel {

// The pen's size and colour (with alpha): what the pen, the eraser's size and the fill paint with.
class Pen {
public:
    static constexpr std::int32_t MinSize = 1;
    static constexpr std::int32_t MaxSize = 100;

    std::int32_t size() const { return m_size; }
    orb::Color colour() const { return m_colour; }

    // Clamped to 1..100.
    void setSize(std::int32_t size);
    // By whole steps (both in one frame cancel out), clamped.
    void changeSize(int smaller, int larger) { setSize(m_size - smaller + larger); }
    void setColour(orb::Color colour) { m_colour = colour; }

private:
    std::int32_t m_size = 1;
    orb::Color m_colour{0, 0, 0, 255};
};

} // namespace tessel
