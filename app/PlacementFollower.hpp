#pragma once

#include <cstdint>

namespace tessel {

// Decides when maximizing or restoring the window re-centres the canvas. The desktop reports the
// new maximized flag and the new client size separately and in either order, however late, so
// the canvas follows the client size from the change of the flag until a size change has been
// taken after it (or came with it). Moving the view by hand ends the following. Sizes that
// change without a change of the flag (dragging the window's border) do not move the canvas.
class PlacementFollower {
public:
    // Called once per frame with the window record; true when the view centre is to become the
    // window centre in this frame.
    bool update(bool maximized, std::int32_t clientWidth, std::int32_t clientHeight);
    // The user moved the view (panning, or D).
    void viewMovedByUser() { m_following = false; }

private:
    bool m_started = false;
    bool m_seenMaximized = false;
    bool m_following = false;
    std::int32_t m_width = 0;
    std::int32_t m_height = 0;
};

} // namespace tessel
