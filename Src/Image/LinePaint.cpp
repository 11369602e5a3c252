// Painting a line of a given thickness into an image, over the image's own pixels (OpenCV,
// loaded on first use).

#include "Orbel/Image.hpp"

#include "Image/PixelModuleNotice.hpp"
#include "Platform/PixelOperations.hpp"

namespace orb {

void Line::paint(Image& image, int thickness, Color color) const {
    if (image.isEmpty() || thickness < 0 || thickness > 255) {
        return;
    }
    auto toInt = [](double v) -> int {
        // Truncation toward zero; values beyond the int range are pinned to it.
        if (!(v == v)) {
            return 0;
        }
        if (v >= 2147483647.0) {
            return 2147483647;
        }
        if (v <= -2147483648.0) {
            return -2147483647 - 1;
        }
        return static_cast<int>(v);
    };
    const platform::PixelRows rows{reinterpret_cast<std::uint8_t*>(image.data()), static_cast<int>(image.width()),
                                   static_cast<int>(image.height()), image.stride()};
    const std::uint8_t colour[4] = {color.r, color.g, color.b, color.a};
    // Thickness 0 draws the same one-pixel line as 1 (this OpenCV refuses 0 itself).
    if (!platform::PaintPixelLine(rows, toInt(begin.x), toInt(begin.y), toInt(end.x), toInt(end.y), colour,
                                  thickness == 0 ? 1 : thickness)) {
        NoticeMissingPixelModule();
    }
}

} // namespace orb
