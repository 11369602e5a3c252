#pragma once

// Glyph rasteriser of the platform layer: registers font files for this process only, opens a
// face by family name (or by a file already registered under a name of the engine's own) at a
// cell height, and rasterises glyphs into 17-level coverage bitmaps (0 = empty, 16 = full).
//
// Names and paths are UTF-8, as fontconfig and FreeType take them.
//
// Bitmaps are row-major, top row first, one byte per pixel, each row padded with zero bytes to
// a multiple of 4 bytes. Used from one thread at a time.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace orb::platform {

// The highest coverage level of a bitmap byte.
inline constexpr std::uint8_t MaxCoverage = 16;

// Adds a font file to the fonts this process can find by family name (nothing is installed
// for other processes). False when the file does not exist or is not a font.
bool RegisterFontFile(const std::string& path);

// Cell metrics of a face opened at a cell height: ascent + descent = height.
struct FaceMetrics {
    std::int32_t height = 0;
    std::int32_t ascent = 0;
    std::int32_t descent = 0;
    std::int32_t averageCharWidth = 0;
    std::int32_t maxCharWidth = 0;
};

// Placement of one glyph: the black box (the bitmap's size), its top-left corner relative to
// the pen on the baseline (x to the right, y upwards) and the pen advance.
struct GlyphMetrics {
    std::uint32_t blackBoxX = 0;
    std::uint32_t blackBoxY = 0;
    std::int32_t originX = 0;
    std::int32_t originY = 0;
    std::int32_t cellIncX = 0;
    std::int32_t cellIncY = 0;
};

// Bytes of a bitmap of the given size with rows padded to 4 bytes.
constexpr std::size_t PaddedBitmapSize(std::uint32_t width, std::uint32_t height) {
    return static_cast<std::size_t>((width + 3u) & ~3u) * height;
}

class GlyphFace {
public:
    // Opens a face scaled so that its ascent + descent (the OS/2 "win" metrics, or the
    // horizontal header's when the font has none) equal cellHeight pixels.
    // `filePath` non-empty: that file is opened directly (a file the engine registered under
    // its own name). Otherwise `familyName` is matched through fontconfig, which substitutes
    // an installed font (preferring Japanese coverage) when no family of that name exists.
    // Null when no face can be opened or cellHeight is not positive.
    static std::unique_ptr<GlyphFace> open(const std::string& familyName, std::int32_t cellHeight,
                                           const std::string& filePath = {});

    virtual ~GlyphFace() = default;

    virtual const FaceMetrics& metrics() const = 0;
    // The family name of the file that was opened, and its path.
    virtual const std::string& resolvedFamily() const = 0;
    virtual const std::string& resolvedFile() const = 0;
    // True when the face maps the code point to a glyph of its own (not the missing-glyph box).
    virtual bool hasGlyph(char32_t codePoint) const = 0;

    // Rasterises the glyph of a code point. Fills `metrics` and returns the bitmap's byte size
    // (PaddedBitmapSize of the black box; 0 for a glyph without pixels), or -1 when the glyph
    // cannot be loaded. With a buffer of at least that size the bitmap is written into it;
    // with none only the size is reported. The last glyph is kept, so asking for the size and
    // then for the bitmap rasterises once.
    virtual std::int64_t glyph(char32_t codePoint, GlyphMetrics& metrics, std::uint8_t* buffer,
                               std::size_t bufferSize) = 0;
};

} // namespace orb::platform
