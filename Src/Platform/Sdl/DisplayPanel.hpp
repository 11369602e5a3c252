#pragma once

#include "Platform/WindowSystem.hpp"

namespace orb::platform {

// The desktop's panel on a display of the given size, from the area the panels leave free
// (relative to the display's top-left corner): the strip beside the free area on its left, its
// right, above it, or else below it (of height 0 where there is no panel).
DisplayPanel PanelFromUsableArea(std::int32_t screenWidth, std::int32_t screenHeight, std::int32_t usableX,
                                 std::int32_t usableY, std::int32_t usableWidth, std::int32_t usableHeight);

} // namespace orb::platform
