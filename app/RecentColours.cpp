/*
 * Keeps each colour once by erasing its old entry before inserting it in front, then cuts the tail
 * beyond the capacity.
 */
#include "RecentColours.hpp"

#include <algorithm>

namespace tessel {

void RecentColours::use(orb::Color colour) {
    const auto found = std::find(m_colours.begin(), m_colours.end(), colour);
    if (found != m_colours.end()) {
        m_colours.erase(found);
    }
    m_colours.insert(m_colours.begin(), colour);
    if (m_colours.size() > Capacity) {
        m_colours.resize(Capacity);
    }
}

} // namespace tessel
