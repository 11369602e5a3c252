#pragma once

#include <cstdint>
#include <vector>

#include "Orbel/Image.hpp"

namespace orb {

// The splash picture as a top-down 32-bit bitmap: blue, green, red, alpha per pixel, colours
// premultiplied by alpha (alpha / 255 taken in double precision, products truncated).
std::vector<std::uint8_t> PremultipliedBitmap(const Image& picture);

// Top-left position that centres a picture on a screen (integer division toward zero; a
// picture larger than the screen gets a negative position).
struct SplashPosition {
    std::int32_t x = 0;
    std::int32_t y = 0;
};
SplashPosition CentredSplashPosition(std::int32_t screenWidth, std::int32_t screenHeight, std::int32_t width,
                                     std::int32_t height);

} // namespace orb
