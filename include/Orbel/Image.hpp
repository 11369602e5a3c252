#pragma once

/// \file
/// Pictures in main memory: the pixel type, the image container, resampling, line painting,
/// loading and saving, and the predefined file-dialog filters.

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

/// One pixel: bytes r, g, b, a in memory order. As a little-endian word it reads
/// a·2^24 + b·2^16 + g·2^8 + r, so 0xFF000000 is opaque black and 0xFFFFFFFF opaque white.
/// A default-constructed colour is left uninitialised on purpose (images of unspecified content
/// are made without clearing memory).
struct Color {
    std::uint8_t r; ///< Red, 0..255.
    std::uint8_t g; ///< Green, 0..255.
    std::uint8_t b; ///< Blue, 0..255.
    std::uint8_t a; ///< Alpha, 0 transparent to 255 opaque.

    /// An uninitialised colour (see above).
    Color() = default;
    /// From its four bytes; opaque unless `alpha` is given.
    constexpr Color(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha = 255)
        : r(red), g(green), b(blue), a(alpha) {}
    /// From the 32-bit word form (also accepts -1 for opaque white).
    constexpr Color(std::uint32_t word)
        : r(static_cast<std::uint8_t>(word)), g(static_cast<std::uint8_t>(word >> 8)),
          b(static_cast<std::uint8_t>(word >> 16)), a(static_cast<std::uint8_t>(word >> 24)) {}
    /// From the 32-bit word form given as an int.
    constexpr Color(int word) : Color(static_cast<std::uint32_t>(word)) {}

    /// The 32-bit word form.
    constexpr std::uint32_t asUint() const {
        return static_cast<std::uint32_t>(r) | (static_cast<std::uint32_t>(g) << 8) |
            (static_cast<std::uint32_t>(b) << 16) | (static_cast<std::uint32_t>(a) << 24);
    }

    /// Equal when all four bytes are.
    friend constexpr bool operator==(const Color& x, const Color& y) {
        return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
    }
};
static_assert(sizeof(Color) == 4, "Color must be four packed bytes");

/// Resampling filters for Image::resized and Image::fitted (0..4 are OpenCV's codes).
enum class Interpolation : std::int32_t {
    Nearest = 0, ///< The nearest pixel: hard edges.
    Linear = 1, ///< Bilinear.
    Cubic = 2, ///< Bicubic.
    Area = 3, ///< Averages the covered pixels: good for shrinking.
    Lanczos4 = 4, ///< Lanczos over 8 × 8 pixels: sharp enlarging.
    Auto = 5, ///< Lanczos4 when enlarging or shrinking by at most half, Area for stronger shrinking.
};

/// Image file formats.
enum class ImageFormat : std::int32_t {
    Unspecified = 0, ///< None given: taken from the file name, or not recognised.
    DDS = 1, ///< DirectDraw Surface (".dds").
    PNG = 2, ///< PNG (".png").
    JPEG = 3, ///< JPEG (".jpg", ".jpeg"); written without alpha.
    JPEG2000 = 4, ///< JPEG 2000 (".jp2").
    BMP = 5, ///< Windows bitmap (".bmp").
    WebP = 6, ///< WebP (".webp").
    GIF = 7, ///< GIF (".gif").
    TIFF = 8, ///< TIFF (".tif", ".tiff").
    TGA = 9, ///< Truevision TGA (".tga").
    PPM = 10, ///< Plain-text PPM, "P3" (".ppm").
};

namespace detail {

// Pixel memory comes from the C allocator: sizing costs no pass over it, and a cleared picture
// comes zero-filled from a single allocation.
struct FreePixels {
    void operator()(Color* pixels) const noexcept { std::free(pixels); }
};

} // namespace detail

/// A picture in main memory: width × height Color pixels, row after row from the top, with no
/// padding between rows.
///
/// Making or growing a picture throws std::bad_alloc when memory runs out. Everything here works
/// without the engine running, except resized(), fitted() and Line::paint, which need the image
/// module of the engine folder (see resized()).
class Image {
public:
    /// The empty picture (0 × 0).
    Image() = default;
    /// width × height pixels of unspecified value; empty when either side is 0.
    Image(std::uint32_t width, std::uint32_t height);
    /// width × height pixels of the given colour; empty when either side is 0.
    Image(std::uint32_t width, std::uint32_t height, Color color);
    /// Loads the file (empty when it cannot be loaded), as load().
    explicit Image(const std::wstring& path);

    /// A copy of the pixels.
    Image(const Image& other);
    /// Copies the pixels of `other`.
    Image& operator=(const Image& other);
    /// Takes over the pixels; `other` becomes empty.
    Image(Image&& other) noexcept;
    /// Takes over the pixels; `other` becomes empty.
    Image& operator=(Image&& other) noexcept;
    /// Frees the pixels.
    ~Image() = default;

    /// Width in pixels.
    std::uint32_t width() const { return m_width; }
    /// Height in pixels.
    std::uint32_t height() const { return m_height; }
    /// True when the picture has no pixels.
    bool isEmpty() const { return m_count == 0; }
    /// Bytes per row: width × 4.
    std::size_t stride() const { return static_cast<std::size_t>(m_width) * 4; }
    /// Bytes of all pixels.
    std::size_t memorySize() const { return m_count * 4; }
    /// Number of pixels: width × height.
    std::size_t pixelCount() const { return m_count; }

    /// The first pixel (null when empty).
    Color* data() { return m_pixels.get(); }
    /// The first pixel (null when empty).
    const Color* data() const { return m_pixels.get(); }
    /// The pixels as bytes r, g, b, a, r, ... (null when empty).
    std::uint8_t* dataAsByte() { return reinterpret_cast<std::uint8_t*>(m_pixels.get()); }
    /// The pixels as bytes (null when empty).
    const std::uint8_t* dataAsByte() const { return reinterpret_cast<const std::uint8_t*>(m_pixels.get()); }

    /// Row access: image[y][x]. Not checked against the size.
    Color* operator[](std::size_t y) { return m_pixels.get() + y * m_width; }
    /// Row access: image[y][x]. Not checked against the size.
    const Color* operator[](std::size_t y) const { return m_pixels.get() + y * m_width; }

    /// The first pixel, for range-for over all pixels.
    Color* begin() { return m_pixels.get(); }
    /// Past the last pixel.
    Color* end() { return m_pixels.get() + m_count; }
    /// The first pixel.
    const Color* begin() const { return m_pixels.get(); }
    /// Past the last pixel.
    const Color* end() const { return m_pixels.get() + m_count; }

    // Whole-image changes, in place.

    /// Frees the pixels: the picture becomes empty (0 × 0).
    void clear();
    /// Sets every pixel to the colour.
    void fill(Color color);
    /// Gives the picture a new size. Pixels keep their values in index order (not their places
    /// in the picture); new ones are of unspecified value. A side of 0 empties the picture.
    void resize(std::uint32_t width, std::uint32_t height);
    /// Gives the picture a new size with every pixel of the colour. A side of 0 empties the
    /// picture; the picture's own size leaves it as it is (not filled).
    void resize(std::uint32_t width, std::uint32_t height, Color color);
    /// Turns the picture upside down.
    void flip();
    /// Mirrors the picture left to right.
    void mirror();
    /// Swaps the red and blue bytes of every pixel.
    void swapRB();
    /// A copy with red and blue swapped.
    Image swappedRB() const;

    // Resampled copies.

    /// A copy resampled to width × height (each side 1..8192; an empty picture otherwise, or
    /// for an empty source). The picture's own size gives a plain copy.
    ///
    /// Resampling runs in the image module of the engine folder (`engine/orbel-opencv.so`),
    /// loaded on first use. When it cannot be loaded the result is empty; while the engine runs
    /// the reason is logged as a fail entry and the user is told once in a message box.
    Image resized(std::uint32_t width, std::uint32_t height, Interpolation interpolation = Interpolation::Auto) const;
    /// A copy scaled to fit in maxWidth × maxHeight, keeping its proportions (each side at
    /// least 1); as resized(). Empty for an empty source or a maximum of 0.
    Image fitted(std::uint32_t maxWidth, std::uint32_t maxHeight,
                 Interpolation interpolation = Interpolation::Auto) const;
    /// A copy of half the size (each side at least 1), bilinear; used for mipmap levels. Works
    /// without the image module.
    Image halved() const;

    // Files and in-memory encoding.

    /// Reads a picture file of any ImageFormat. The format is recognised by the file's first
    /// bytes; TGA by the extension ".tga", plain PPM by ".ppm" and its "P3" start.
    ///
    /// Empty when the file cannot be read: a fail entry when it cannot be opened or its format
    /// is not recognised; a damaged file of a known format, or a picture of more than
    /// 8192 × 8192 pixels, gives an empty picture, mostly without an entry.
    static Image load(const std::wstring& path);
    /// Writes the picture; ImageFormat::Unspecified takes the format from the path's extension,
    /// and an extension no format has gives a BMP file.
    ///
    /// What was at the path is only ever replaced by the complete new file (missing folders are
    /// made). False for an empty picture (with a fail entry), when the format cannot be encoded
    /// here, or when the file cannot be written (a fail entry naming the path and the reason).
    /// FileSystem::LastSaveError() then says why, in words for the user.
    bool save(const std::wstring& path, ImageFormat format = ImageFormat::Unspecified) const;
    /// The picture as PNG bytes; `filterMask` chooses the row filters tried (0xF8: all five).
    /// Empty, with a fail entry, for an empty picture.
    std::vector<std::uint8_t> encodePNG(std::uint32_t filterMask = 0xF8) const;
    /// The picture as JPEG bytes at a quality of 0..100 (alpha dropped). Empty, with a fail
    /// entry, for an empty picture.
    std::vector<std::uint8_t> encodeJPEG(int quality = 90) const;

    /// Equal when the sizes and all pixels are.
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

/// A segment in pixel units of the image it is painted into.
struct Line {
    Vec2 begin; ///< One end.
    Vec2 end; ///< The other end.

    /// The segment from (0, 0) to (0, 0).
    Line() = default;
    /// The segment from (x0, y0) to (x1, y1).
    Line(double x0, double y0, double x1, double y1) : begin{x0, y0}, end{x1, y1} {}
    /// The segment from `from` to `to`.
    Line(const Vec2& from, const Vec2& to) : begin(from), end(to) {}

    /// Paints the segment with round caps (thickness > 1) or as a one-pixel 8-connected line
    /// (thickness 0 or 1), overwriting covered pixels with the colour's four bytes. Thicknesses
    /// outside 0..255 paint nothing.
    ///
    /// Coordinates are cut to whole pixels. Needs the image module as Image::resized() does;
    /// without it nothing is painted.
    void paint(Image& image, int thickness, Color color) const;
};

/// The colour of `source` laid with partial coverage (0..255) over `destination`; the
/// destination's alpha is kept.
Color BlendColor(Color destination, Color source, std::uint32_t coverage);

/// Format of a path's extension (lowercased), Unspecified when none matches.
ImageFormat ImageFormatFromExtension(const std::wstring& path);

/// Format of an open file by its first 16 bytes (name tests for TGA and PPM last); the
/// reader's position is 0 afterwards. Unspecified for a file shorter than 16 bytes.
ImageFormat DetectImageFormat(BinaryReader& reader);

/// The predefined file-dialog filters, in table order.
enum class FileFilterKind : std::int32_t {
    BMP = 0, ///< "*.bmp".
    PNG = 1, ///< "*.png".
    JPEG = 2, ///< "*.jpg;*.jpeg".
    GIF = 3, ///< "*.gif".
    TGA = 4, ///< "*.tga".
    DDS = 5, ///< "*.dds".
    WebP = 6, ///< "*.webp".
    JPEG2000 = 7, ///< "*.jp2".
    TIFF = 8, ///< "*.tif;*.tiff".
    PPM = 9, ///< "*.ppm".
    AllImagesBasic = 10, ///< BMP, PNG, JPEG and GIF files.
    AllImages = 11, ///< Every picture format Image::load reads.
    WAVE = 12, ///< "*.wav".
    MP3 = 13, ///< "*.mp3".
    OggVorbis = 14, ///< "*.ogg".
    AAC = 15, ///< "*.m4a".
    WMA = 16, ///< "*.wma".
    AllSoundsBasic = 17, ///< WAV, MP3 and Ogg Vorbis files.
    AllSounds = 18, ///< WAV, MP3, Ogg Vorbis, AAC and WMA files.
    MIDI = 19, ///< "*.mid;*.midi".
    Text = 20, ///< "*.txt".
    INI = 21, ///< "*.ini".
    XML = 22, ///< "*.xml".
    CSV = 23, ///< "*.csv".
    AVI = 24, ///< "*.avi".
    AllFiles = 25, ///< "*.*": every file.
};

/// The number of FileFilterKind values.
inline constexpr std::int32_t FileFilterKindCount = 26;

/// One file-dialog filter: a description shown to the user and ";"-separated patterns.
struct FileFilter {
    std::wstring description; ///< The text shown in the dialog's list of file types.
    std::wstring pattern; ///< Patterns such as "*.png;*.bmp".

    /// An empty filter.
    FileFilter() = default;
    /// A filter of one's own.
    FileFilter(std::wstring desc, std::wstring patterns) : description(std::move(desc)), pattern(std::move(patterns)) {}
    /// A copy of the predefined table entry (an index outside the table gives an empty filter).
    FileFilter(FileFilterKind kind);

    /// Equal when description and pattern are.
    friend bool operator==(const FileFilter&, const FileFilter&) = default;
};

} // namespace orb
