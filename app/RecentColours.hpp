#pragma once

#include "Orbel/Image.hpp"

#include <cstddef>
#include <vector>

namespace tessel {

// The last colours painted with, the most recent first, each once.
class RecentColours {
public:
    static constexpr std::size_t Capacity = 8;

    // `colour` goes to the front (from wherever it was); the oldest goes past the capacity.
    void use(orb::Color colour);
    const std::vector<orb::Color>& colours() const { return m_colours; }

private:
    std::vector<orb::Color> m_colours;
};

} // namespace tessel
