#include "Platform/Sdl/DisplayPanel.hpp"

namespace orb::platform {

DisplayPanel PanelFromUsableArea(std::int32_t screenWidth, std::int32_t screenHeight, std::int32_t usableX,
                                 std::int32_t usableY, std::int32_t usableWidth, std::int32_t usableHeight) {
    DisplayPanel bar;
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

} // namespace orb::platform
