// Resampling over the image's own pixels (OpenCV, loaded on first use).

#include "Orbel/Image.hpp"

#include "Image/PixelModuleNotice.hpp"
#include "Platform/PixelOperations.hpp"

namespace orb {

namespace {

// Limit for each side of a result; resized() refuses anything larger instead of clamping it.
constexpr std::uint32_t MaxResizedSide = 8192;

// The filter Auto stands for: Lanczos when enlarging or shrinking by at most half, area
// averaging for stronger shrinking.
Interpolation ResolveAutoInterpolation(std::uint32_t srcW, std::uint32_t srcH, std::uint32_t dstW, std::uint32_t dstH) {
    // Both sides must pass. From 1000x1000, a target of 500x500 still uses Lanczos, but 500x499
    // uses area averaging. The halves are integer divisions, so an odd side of 1001 allows 500.
    if ((dstW >= srcW && dstH >= srcH) || (dstW >= srcW / 2 && dstH >= srcH / 2)) {
        return Interpolation::Lanczos4;
    }
    return Interpolation::Area;
}

} // namespace

// Gives a new image and leaves this one unchanged. An empty result stands for an empty source, a
// zero or too large side, or a resampling that did not run.
Image Image::resized(std::uint32_t width, std::uint32_t height, Interpolation interpolation) const {
    if (isEmpty() || width == 0 || height == 0 || width > MaxResizedSide || height > MaxResizedSide) {
        return {};
    }
    if (width == m_width && height == m_height) {
        return *this;
    }
    if (interpolation == Interpolation::Auto) {
        interpolation = ResolveAutoInterpolation(m_width, m_height, width, height);
    }
    constexpr int Linear = 1;
    int code = static_cast<int>(interpolation);
    // Auto has been resolved by now, so a code outside 0 to 4 can only come from an unexpected
    // enum value; it is treated as linear.
    if (code < 0 || code > 4) {
        code = Linear;
    }
    Image target(width, height);
    // The row description takes a mutable pointer, hence the cast; this image is passed as the
    // source only.
    const platform::PixelRows from{reinterpret_cast<std::uint8_t*>(const_cast<Color*>(data())),
                                   static_cast<int>(m_width), static_cast<int>(m_height), stride()};
    const platform::PixelRows to{reinterpret_cast<std::uint8_t*>(target.data()), static_cast<int>(width),
                                 static_cast<int>(height), target.stride()};
    if (!platform::ResamplePixels(from, to, code)) {
        NoticeMissingPixelModule();
        return {};
    }
    return target;
}

// Keeps the aspect ratio and makes the image as large as the box allows, so a small image is
// enlarged. The result still passes through resized(), so a side above 8192 gives an empty image.
Image Image::fitted(std::uint32_t maxWidth, std::uint32_t maxHeight, Interpolation interpolation) const {
    if (isEmpty() || maxWidth == 0 || maxHeight == 0) {
        return {};
    }
    const double W = m_width;
    const double H = m_height;
    std::uint32_t newWidth = 0;
    std::uint32_t newHeight = 0;
    auto truncated = [](double v) -> std::uint32_t {
        // Keeps a very thin image at least one pixel thick. The negated test catches NaN as well.
        if (!(v >= 1.0)) {
            return 1;
        }
        if (v >= 4294967295.0) {
            return 0xFFFFFFFFu;
        }
        return static_cast<std::uint32_t>(v);
    };
    // The smaller scale wins. For 1000x10 in a 50x50 box, 50/10 = 5 exceeds 50/1000 = 0.05, so the
    // width becomes 50 and the height 10 * 0.05 = 0.5, raised to 1.
    if (maxHeight / H > maxWidth / W) {
        newWidth = maxWidth;
        newHeight = truncated(H * (maxWidth / W));
    } else {
        newHeight = maxHeight;
        newWidth = truncated((maxHeight / H) * W);
    }
    return resized(newWidth, newHeight, interpolation);
}

} // namespace orb
