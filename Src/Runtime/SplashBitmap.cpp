/*
 * Prepares the splash picture's pixels and its place on the screen.
 */
#include "Runtime/SplashBitmap.hpp"

namespace orb {

std::vector<std::uint8_t> PremultipliedBitmap(const Image& picture) {
    std::vector<std::uint8_t> bitmap(static_cast<std::size_t>(picture.width()) * picture.height() * 4);
    std::size_t i = 0;
    for (const Color& c : picture) {
        const double f = c.a / 255.0;
        // With alpha 128, a channel of 200 gives 200 * 128 / 255 = 100.39, stored as 100; with
        // alpha 0 all colours become 0.
        bitmap[i++] = static_cast<std::uint8_t>(c.b * f);
        bitmap[i++] = static_cast<std::uint8_t>(c.g * f);
        bitmap[i++] = static_cast<std::uint8_t>(c.r * f);
        bitmap[i++] = c.a;
    }
    return bitmap;
}

SplashPosition CentredSplashPosition(std::int32_t screenWidth, std::int32_t screenHeight, std::int32_t width,
                                     std::int32_t height) {
    // A 600 by 400 picture on a 1920 by 1080 screen lands at (660, 340).
    return {(screenWidth - width) / 2, (screenHeight - height) / 2};
}

} // namespace orb
