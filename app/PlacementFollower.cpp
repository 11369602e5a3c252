#include "PlacementFollower.hpp"

namespace tessel {

bool PlacementFollower::update(bool maximized, std::int32_t clientWidth, std::int32_t clientHeight) {
    const bool sizeChanged = m_started && (clientWidth != m_width || clientHeight != m_height);
    m_started = true;
    m_width = clientWidth;
    m_height = clientHeight;
    if (maximized != m_seenMaximized) {
        m_seenMaximized = maximized;
        // A size that came in this same frame completes the change; otherwise it is still to come
        // (or came just before, and following costs nothing then).
        m_following = !sizeChanged;
        return true;
    }
    if (m_following && sizeChanged) {
        m_following = false;
        return true;
    }
    return false;
}

} // namespace tessel
