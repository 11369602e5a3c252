/*
 * Manages a picture as one contiguous block of four-byte colours, rows following each other
 * without gaps, and provides copying, resizing, mirroring, channel swapping and reduction on it.
 * The buffer, its pixel count and the two sides change together, and an empty image has a count of
 * zero. Both resize forms first pass through one helper that settles the cases needing no new
 * memory. The buffer comes from the C allocator because resizing may hand it to realloc.
 * Allocation failure is reported as std::bad_alloc.
 */
#include "Orbel/Image.hpp"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>

namespace orb {

namespace {

// Pixel count of a w × h picture, or 0 when either side is 0 or the picture cannot be
// addressed (byte size overflowing size_t).
std::size_t PixelCount(std::uint32_t width, std::uint32_t height) {
    if (width == 0 || height == 0) {
        return 0;
    }
    const std::size_t maxPixels = std::numeric_limits<std::size_t>::max() / 4;
    // Dividing avoids the overflow that multiplying first could cause. With a 32-bit size_t, 65536
    // × 65536 compares 65536 with 1073741823 / 65536 = 16383 and is refused.
    if (static_cast<std::size_t>(width) > maxPixels / height) {
        return 0;
    }
    return static_cast<std::size_t>(width) * height;
}

// Room for `count` pixels of unspecified value, or zero-filled; throws std::bad_alloc when memory
// runs out.
Color* AllocatePixels(std::size_t count, bool zeroed) {
    void* p = zeroed ? std::calloc(count, sizeof(Color)) : std::malloc(count * sizeof(Color));
    if (!p) {
        throw std::bad_alloc();
    }
    return static_cast<Color*>(p);
}

} // namespace

Image::Image(std::uint32_t width, std::uint32_t height) { resize(width, height); }

Image::Image(std::uint32_t width, std::uint32_t height, Color color) { resize(width, height, color); }

Image::Image(const std::wstring& path) : Image(load(path)) {}

Image::Image(const Image& other) : m_width(other.m_width), m_height(other.m_height) {
    if (other.m_count != 0) {
        m_pixels.reset(AllocatePixels(other.m_count, false));
        std::memcpy(m_pixels.get(), other.m_pixels.get(), other.m_count * sizeof(Color));
        m_count = other.m_count;
    }
}

Image& Image::operator=(const Image& other) {
    if (this != &other) {
        // The copy is complete before anything here changes, so running out of memory leaves this
        // image as it was.
        Image copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Image::Image(Image&& other) noexcept
    : m_pixels(std::move(other.m_pixels)), m_count(other.m_count), m_width(other.m_width), m_height(other.m_height) {
    // Moving the pointer empties only the pointer; the count and sides are zeroed by hand so that
    // the source is a consistent empty image.
    other.m_count = 0;
    other.m_width = 0;
    other.m_height = 0;
}

Image& Image::operator=(Image&& other) noexcept {
    if (this != &other) {
        m_pixels = std::move(other.m_pixels);
        m_count = other.m_count;
        m_width = other.m_width;
        m_height = other.m_height;
        other.m_count = 0;
        other.m_width = 0;
        other.m_height = 0;
    }
    return *this;
}

void Image::clear() {
    m_pixels.reset();
    m_count = 0;
    m_width = 0;
    m_height = 0;
}

void Image::fill(Color color) { std::fill(begin(), end(), color); }

namespace {
// The pixel count of an image's new size, or 0 when the resize is done already: a size without
// pixels (or with too many to count) leaves the image empty, its own size leaves it as it is.
std::size_t PixelCountForResize(Image& image, std::uint32_t width, std::uint32_t height) {
    // For the colour form of resize this means that an unchanged size does not repaint the pixels;
    // fill does that.
    if (width != 0 && height != 0 && width == image.width() && height == image.height()) {
        return 0;
    }
    const std::size_t count = PixelCount(width, height);
    if (count == 0) {
        image.clear();
    }
    return count;
}
} // namespace

// Rows are not rearranged. Going from 4 × 2 to 2 × 4 keeps all eight pixels and allocates nothing,
// but the pixel at column 2 of row 0 becomes column 0 of row 1.
void Image::resize(std::uint32_t width, std::uint32_t height) {
    const std::size_t count = PixelCountForResize(*this, width, height);
    if (count == 0) {
        return;
    }
    // Pixels keep their values in index order; new ones are left as they come.
    if (count != m_count) {
        // On failure the old block is still valid and still owned, so the image is unchanged. On
        // success realloc has already disposed of the old block, hence the release before the
        // reset: resetting directly would free it a second time.
        void* grown = std::realloc(m_pixels.get(), count * sizeof(Color));
        if (!grown) {
            throw std::bad_alloc();
        }
        (void)m_pixels.release();
        m_pixels.reset(static_cast<Color*>(grown));
        m_count = count;
    }
    m_width = width;
    m_height = height;
}

void Image::resize(std::uint32_t width, std::uint32_t height, Color color) {
    const std::size_t count = PixelCountForResize(*this, width, height);
    if (count == 0) {
        return;
    }
    // Transparent black comes from zero-filled memory, untouched until written.
    const bool zero = color.asUint() == 0;
    // The new block is filled before the old one is let go, so a failed allocation leaves the
    // image intact, at the price of both existing for a moment.
    std::unique_ptr<Color[], detail::FreePixels> pixels(AllocatePixels(count, zero));
    if (!zero) {
        std::fill(pixels.get(), pixels.get() + count, color);
    }
    m_pixels = std::move(pixels);
    m_count = count;
    m_width = width;
    m_height = height;
}

void Image::flip() {
    if (isEmpty() || m_height < 2) {
        return;
    }
    std::unique_ptr<Color[]> row(new Color[m_width]);
    const std::size_t rowBytes = stride();
    // Swaps rows pairwise from the outside in; with five rows there are two swaps and the middle
    // row stays.
    for (std::uint32_t i = 0; i < m_height / 2; ++i) {
        Color* top = (*this)[i];
        Color* bottom = (*this)[m_height - 1 - i];
        std::memcpy(row.get(), top, rowBytes);
        std::memcpy(top, bottom, rowBytes);
        std::memcpy(bottom, row.get(), rowBytes);
    }
}

void Image::mirror() {
    if (isEmpty() || m_width < 2) {
        return;
    }
    std::unique_ptr<Color[]> row(new Color[m_width]);
    for (std::uint32_t y = 0; y < m_height; ++y) {
        Color* line = (*this)[y];
        // The row is copied first because writing line[x] in place would overwrite pixels still to
        // be read for the other half.
        std::memcpy(row.get(), line, stride());
        for (std::uint32_t x = 0; x < m_width; ++x) {
            line[x] = row[m_width - 1 - x];
        }
    }
}

void Image::swapRB() {
    // Word-wise on the pixel memory (little-endian: red is the low byte, blue the third).
    for (Color& c : *this) {
        std::uint32_t v;
        std::memcpy(&v, &c, 4);
        // Green and alpha stay in place: 0x11223344 becomes 0x11443322. Applying it twice restores
        // the original.
        v = (v & 0xFF00FF00u) | ((v >> 16) & 0xFFu) | ((v & 0xFFu) << 16);
        std::memcpy(&c, &v, 4);
    }
}

Image Image::swappedRB() const {
    Image copy(*this);
    copy.swapRB();
    return copy;
}

// Samples bilinearly with the corners of both pictures aligned, rather than averaging 2 × 2
// blocks. For a width of 8, w is 4 and sx is 7 / 3, so column 1 reads position 2.33: about two
// thirds of column 2 and one third of column 3. Odd sides round down, and a side of 1 stays 1.
Image Image::halved() const {
    if (isEmpty()) {
        return {};
    }
    const std::uint32_t W = m_width;
    const std::uint32_t H = m_height;
    const std::uint32_t w = std::max<std::uint32_t>(1, W / 2);
    const std::uint32_t h = std::max<std::uint32_t>(1, H / 2);
    // The lower bound of 1 prevents a division by zero when the result is one pixel wide; only x =
    // 0 is then used, so column 0 is sampled.
    const float sx = static_cast<float>(W - 1) / static_cast<float>(std::max<std::uint32_t>(1, w - 1));
    const float sy = static_cast<float>(H - 1) / static_cast<float>(std::max<std::uint32_t>(1, h - 1));

    Image out(w, h);
    const std::uint8_t* src = dataAsByte();
    std::uint8_t* dst = out.dataAsByte();
    for (std::uint32_t y = 0; y < h; ++y) {
        const float fy = static_cast<float>(y) * sy;
        // Both indices are held to the last row, since float rounding may reach the edge and y0 +
        // 1 passes it there.
        const std::uint32_t y0 = std::min(static_cast<std::uint32_t>(fy), H - 1);
        const std::uint32_t y1 = std::min(y0 + 1, H - 1);
        const float ty = fy - static_cast<float>(y0);
        const std::uint8_t* row0 = src + static_cast<std::size_t>(y0) * W * 4;
        const std::uint8_t* row1 = src + static_cast<std::size_t>(y1) * W * 4;
        for (std::uint32_t x = 0; x < w; ++x) {
            const float fx = static_cast<float>(x) * sx;
            const std::uint32_t x0 = std::min(static_cast<std::uint32_t>(fx), W - 1);
            const std::uint32_t x1 = std::min(x0 + 1, W - 1);
            const float tx = fx - static_cast<float>(x0);
            for (int c = 0; c < 4; ++c) {
                const float upper = row0[x0 * 4 + c] * (1.0f - tx) + row0[x1 * 4 + c] * tx;
                const float lower = row1[x0 * 4 + c] * (1.0f - tx) + row1[x1 * 4 + c] * tx;
                const float value = upper * (1.0f - ty) + lower * ty;
                *dst++ = static_cast<std::uint8_t>(std::clamp(value, 0.0f, 255.0f));
            }
        }
    }
    return out;
}

Color BlendColor(Color destination, Color source, std::uint32_t coverage) {
    // Coverage above 255 counts as 255. Coverage 128 with source alpha 200 gives 25600 / 255 =
    // 100, so a source channel of 255 over 0 yields 100. The destination keeps its own alpha.
    const std::uint32_t a = std::min<std::uint32_t>(coverage, 255) * source.a / 255;
    auto mix = [a](std::uint32_t s, std::uint32_t d) {
        return static_cast<std::uint8_t>((s * a + d * (255 - a)) / 255);
    };
    return Color(mix(source.r, destination.r), mix(source.g, destination.g), mix(source.b, destination.b),
                 destination.a);
}

} // namespace orb
