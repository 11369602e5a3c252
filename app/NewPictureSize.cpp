/*
 * Clamps a new picture's sides and picks its starting zoom.
 */
#include "NewPictureSize.hpp"

#include "CanvasView.hpp"

#include <algorithm>

namespace tessel {

void NewPictureSize::set(std::int32_t newWidth, std::int32_t newHeight) {
    width = std::clamp(newWidth, MinSide, MaxSide);
    height = std::clamp(newHeight, MinSide, MaxSide);
}

double NewPictureZoom(std::int32_t width, std::int32_t height, std::int32_t areaWidth, std::int32_t areaHeight) {
    // Caps enlargement only: a fit of 3.5 becomes 1.0, while 0.5 stays 0.5.
    return std::min(1.0, FitZoom(width, height, areaWidth, areaHeight));
}

} // namespace tessel
