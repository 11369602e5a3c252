#pragma once

// Pictures in main memory: the pixel type, the image container, resampling, line painting,
// loading and saving, and the predefined file-dialog filters.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "Orbel/Types.hpp"

namespace orb {

class BinaryReader;

// One pixel: bytes r, g, b, a in memory order. As a little-endian word it reads
// a·2^24 + b·2^16 + g·2^8 + r, so 0xFF000000 is opaque black and 0xFFFFFFFF opaque white.
// A default-constructed colour is left uninitialised on purpose (images of unspecified content
// are made without clearing memory).
struct Color {
    std::uint8_t r;
    std::uint8_t g;
    std::uint8_t b;
    std::uint8_t a;

    Color() = default;
    constexpr Color(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha = 255)
        : r(red), g(green), b(blue), a(alpha) {}
    // From the 32-bit word form (also accepts -1 for opaque white).
    constexpr Color(std::uint32_t word)
        : r(static_cast<std::uint8_t>(word)), g(static_cast<std::uint8_t>(word >> 8)),
          b(static_cast<std::uint8_t>(word >> 16)), a(static_cast<std::uint8_t>(word >> 24)) {}
    constexpr Color(int word) : Color(static_cast<std::uint32_t>(word)) {}

    constexpr std::uint32_t asUint() const {
        return static_cast<std::uint32_t>(r) | (static_cast<std::uint32_t>(g) << 8) |
            (static_cast<std::uint32_t>(b) << 16) | (static_cast<std::uint32_t>(a) << 24);
    }

    friend constexpr bool operator==(const Color& x, const Color& y) {
        return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
    }
};
static_assert(sizeof(Color) == 4, "Color must be four packed bytes");

// Resampling filters for Image::resized and Image::fitted (0..4 are OpenCV's codes).
enum class Interpolation : std::int32_t {
    Nearest = 0,
    Linear = 1,
    Cubic = 2,
    Area = 3,
    Lanczos4 = 4,
    Auto = 5,
};

// Image file formats.
enum class ImageFormat : std::int32_t {
    Unspecified = 0,
    DDS = 1,
    PNG = 2,
    JPEG = 3,
    JPEG2000 = 4,
    BMP = 5,
    WebP = 6,
    GIF = 7,
    TIFF = 8,
    TGA = 9,
    PPM = 10,
};

namespace detail {

// Pixel memory comes from the C allocator: sizing costs no pass over it, and a cleared picture
// comes zero-filled from a single allocation.
struct FreePixels {
    void operator()(Color* pixels) const noexcept { std::free(pixels); }
};

} // namespace detail

class Image {
public:
    Image() = default;
    // width × height pixels of unspecified value; empty when either side is 0.
    Image(std::uint32_t width, std::uint32_t height);
    // width × height pixels of the given colour; empty when either side is 0.
    Image(std::uint32_t width, std::uint32_t height, Color color);
    // Loads the file (empty when it cannot be loaded).
    explicit Image(const std::wstring& path);

    Image(const Image& other);
    Image& operator=(const Image& other);
    Image(Image&& other) noexcept;
    Image& operator=(Image&& other) noexcept;
    ~Image() = default;

    std::uint32_t width() const { return m_width; }
    std::uint32_t height() const { return m_height; }
    bool isEmpty() const { return m_count == 0; }
    std::size_t stride() const { return static_cast<std::size_t>(m_width) * 4; }
    std::size_t memorySize() const { return m_count * 4; }
    std::size_t pixelCount() const { return m_count; }

    Color* data() { return m_pixels.get(); }
    const Color* data() const { return m_pixels.get(); }
    std::uint8_t* dataAsByte() { return reinterpret_cast<std::uint8_t*>(m_pixels.get()); }
    const std::uint8_t* dataAsByte() const { return reinterpret_cast<const std::uint8_t*>(m_pixels.get()); }

    // Row access: image[y][x].
    Color* operator[](std::size_t y) { return m_pixels.get() + y * m_width; }
    const Color* operator[](std::size_t y) const { return m_pixels.get() + y * m_width; }

    Color* begin() { return m_pixels.get(); }
    Color* end() { return m_pixels.get() + m_count; }
    const Color* begin() const { return m_pixels.get(); }
    const Color* end() const { return m_pixels.get() + m_count; }

    // Whole-image changes, in place.
    void clear();
    void fill(Color color);
    void resize(std::uint32_t width, std::uint32_t height);
    void resize(std::uint32_t width, std::uint32_t height, Color color);
    void flip();
    void mirror();
    void swapRB();
    Image swappedRB() const;

    // Resampled copies.
    Image resized(std::uint32_t width, std::uint32_t height, Interpolation interpolation = Interpolation::Auto) const;
    Image fitted(std::uint32_t maxWidth, std::uint32_t maxHeight,
                 Interpolation interpolation = Interpolation::Auto) const;
    Image halved() const;

    // Files and in-memory encoding.
    static Image load(const std::wstring& path);
    bool save(const std::wstring& path, ImageFormat format = ImageFormat::Unspecified) const;
    std::vector<std::uint8_t> encodePNG(std::uint32_t filterMask = 0xF8) const;
    std::vector<std::uint8_t> encodeJPEG(int quality = 90) const;

    friend bool operator==(const Image& x, const Image& y) {
        return x.m_width == y.m_width && x.m_height == y.m_height && x.m_count == y.m_count &&
            (x.m_count == 0 || std::memcmp(x.m_pixels.get(), y.m_pixels.get(), x.m_count * sizeof(Color)) == 0);
    }

private:
    std::unique_ptr<Color[], detail::FreePixels> m_pixels;
    std::size_t m_count = 0;
    std::uint32_t m_width = 0;
    std::uint32_t m_height = 0;
};

// A segment in pixel units of the image it is painted into.
struct Line {
    Vec2 begin;
    Vec2 end;

    Line() = default;
    Line(double x0, double y0, double x1, double y1) : begin{x0, y0}, end{x1, y1} {}
    Line(const Vec2& from, const Vec2& to) : begin(from), end(to) {}

    // Paints the segment with round caps (thickness > 1) or as a one-pixel 8-connected line
    // (thickness 0 or 1), overwriting covered pixels with the colour's four bytes. Thicknesses
    // outside 0..255 paint nothing.
    void paint(Image& image, int thickness, Color color) const;
};

// The colour of `source` laid with partial coverage (0..255) over `destination`; the
// destination's alpha is kept.
Color BlendColor(Color destination, Color source, std::uint32_t coverage);

// Format of a path's extension (lowercased), Unspecified when none matches.
ImageFormat ImageFormatFromExtension(const std::wstring& path);

// Format of an open file by its first 16 bytes (name tests for TGA and PPM last); the
// reader's position is 0 afterwards.
ImageFormat DetectImageFormat(BinaryReader& reader);

// The predefined file-dialog filters, in table order.
enum class FileFilterKind : std::int32_t {
    BMP = 0,
    PNG = 1,
    JPEG = 2,
    GIF = 3,
    TGA = 4,
    DDS = 5,
    WebP = 6,
    JPEG2000 = 7,
    TIFF = 8,
    PPM = 9,
    AllImagesBasic = 10,
    AllImages = 11,
    WAVE = 12,
    MP3 = 13,
    OggVorbis = 14,
    AAC = 15,
    WMA = 16,
    AllSoundsBasic = 17,
    AllSounds = 18,
    MIDI = 19,
    Text = 20,
    INI = 21,
    XML = 22,
    CSV = 23,
    AVI = 24,
    AllFiles = 25,
};

inline constexpr std::int32_t FileFilterKindCount = 26;

// One file-dialog filter: a description shown to the user and ";"-separated patterns.
struct FileFilter {
    std::wstring description;
    std::wstring pattern;

    FileFilter() = default;
    FileFilter(std::wstring desc, std::wstring patterns) : description(std::move(desc)), pattern(std::move(patterns)) {}
    // A copy of the predefined table entry (an index outside the table gives an empty filter).
    FileFilter(FileFilterKind kind);

    friend bool operator==(const FileFilter&, const FileFilter&) = default;
};

} // namespace orb
