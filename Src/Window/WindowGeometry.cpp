#include "Window/CWindow.hpp"

namespace orb {

TaskbarGeometry TaskbarFromUsableArea(std::int32_t screenWidth, std::int32_t screenHeight, std::int32_t usableX,
                                      std::int32_t usableY, std::int32_t usableWidth, std::int32_t usableHeight) {
    TaskbarGeometry bar;
    if (usableX > 0) { // panel on the left
        bar = {0, 0, usableX, screenHeight, 0};
    } else if (usableX + usableWidth < screenWidth) { // on the right
        bar = {usableX + usableWidth, 0, screenWidth - (usableX + usableWidth), screenHeight, 0};
    } else if (usableY > 0) { // on top
        bar = {0, 0, screenWidth, usableY, 0};
    } else { // at the bottom, possibly of height 0 (no panel)
        const std::int32_t top = usableY + usableHeight;
        bar = {0, top, screenWidth, screenHeight > top ? screenHeight - top : 0, 0};
    }
    if (bar.width < screenWidth) {
        bar.side = bar.x <= 0 ? 1 : 3;
    } else {
        bar.side = bar.y <= 0 ? 2 : 0;
    }
    return bar;
}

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
    if (s.taskbarSide == 1) {
        x += s.taskbarWidth;
    }
    if (s.taskbarSide == 2) {
        y += s.taskbarHeight;
    }
    return {x < 0 ? 0 : x, y < 0 ? 0 : y};
}

} // namespace orb
