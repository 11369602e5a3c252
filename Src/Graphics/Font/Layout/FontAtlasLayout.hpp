#pragma once

#include <cstdint>

namespace orb {

// Where glyph bitmaps go in a font's atlas: rows of glyphs one line height apart, filled left
// to right; a glyph that does not fit below the last row means the atlas is full and has to
// grow. Only positions are computed here; the texture is the caller's.
class FontAtlasLayout {
public:
    static constexpr std::int32_t Width = 1024;
    // Textures are at most this high.
    static constexpr std::int32_t MaxHeight = 8192;

    enum class Result {
        Placed, // the rectangle lies inside the atlas
        Full, // no room below: grow and start again
        Outside, // the glyph can never fit (wider than the atlas)
    };

    struct Placement {
        Result result = Result::Placed;
        std::int32_t x = 0;
        std::int32_t y = 0;
    };

    // The starting height for a font size: 160 up to 16, 256 up to 32, 384 up to 64, else 512.
    static std::int32_t InitialHeight(std::int32_t size);

    explicit FontAtlasLayout(std::int32_t height) : m_height(height) {}

    std::int32_t width() const { return Width; }
    std::int32_t height() const { return m_height; }
    std::int32_t penX() const { return m_penX; }
    std::int32_t penY() const { return m_penY; }

    // Places a glyph bitmap of width × height whose top-left corner lies originX to the right
    // of and originY above the pen on the baseline. `ascent` and `lineHeight` are the font's.
    // The whole rectangle is checked against the atlas.
    Placement place(std::uint32_t width, std::uint32_t height, std::int32_t originX, std::int32_t originY,
                    std::int32_t ascent, std::int32_t lineHeight);

    // Makes the atlas half as high again (integer), with the pen back at (0, 0).
    // False when the atlas would exceed MaxHeight (the layout is left unchanged).
    bool grow();

    // Puts the pen back at (0, 0) in an atlas of the same height, for an atlas that cannot grow
    // any more and starts again empty.
    void restart();

private:
    std::int32_t m_height;
    std::int32_t m_penX = 0;
    std::int32_t m_penY = 0;
    // Lowest edge of the glyphs in the current row, so a glyph reaching below its line never
    // overlaps the next row.
    std::int32_t m_rowBottom = 0;
};

} // namespace orb
