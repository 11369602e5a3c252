/*
 * Works out where a window of a given outer size sits centred beside the panel, counted from the
 * display's own corner.
 */
#include "Window/CWindow.hpp"

namespace orb {

Point CenteredWindowPosition(const WindowState& s) {
    std::int32_t freeWidth = s.screenWidth;
    std::int32_t freeHeight = s.screenHeight;
    if (s.taskbarSide == 1 || s.taskbarSide == 3) {
        freeWidth = s.screenWidth - s.taskbarWidth;
    } else {
        freeHeight = s.screenHeight - s.taskbarHeight;
    }
    std::int32_t x = (freeWidth - s.windowWidth) / 2;
    std::int32_t y = (freeHeight - s.windowHeight) / 2;
    // Screen 1920, left panel 60, window 640: (1860 - 640) / 2 = 610, moved past the panel to 670.
    if (s.taskbarSide == 1) {
        x += s.taskbarWidth;
    }
    if (s.taskbarSide == 2) {
        y += s.taskbarHeight;
    }
    return {x < 0 ? 0 : x, y < 0 ? 0 : y};
}

} // namespace orb
