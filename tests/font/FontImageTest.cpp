/*
 * Checks text that the font object blends into an image, pixel by pixel, against glyphs rendered
 * here directly with FreeType. The fixture switches to the run directory, initialises the font
 * object and creates a font of size 15, whose cell is 30 pixels high. The glyph tests draw one
 * character and compare the whole picture, background included, with a blend worked out by hand.
 * The last two tests have no reference glyph and instead compare pictures with each other or count
 * dark pixels. The reference opens its font by relative path, so it has to be built while the
 * fixture holds that directory.
 */
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <string>
#include <vector>

#include "FontTestSupport.hpp"
#include "Graphics/Font/CFont.hpp"

namespace {

using fonttest::ScopedCurrentDirectory;
using orb::Color;
using orb::Image;

// One glyph rendered by FreeType directly at the pixel size the engine uses for UmePlus P
// Gothic: its win ascent + descent is 4096 units = its em, so the em is the cell (2 × size).
struct ReferenceGlyph {
    // left runs from the pen to the first ink column and top from the baseline up to the first
    // row, so a larger top puts the glyph higher.
    int left = 0;
    int top = 0;
    int width = 0;
    int rows = 0;
    int advance = 0;
    std::vector<int> levels; // 0..16 per pixel

    // Fatal gtest assertions can't be used in a constructor, so failures are only recorded. If the
    // face does not open, the glyph stays at zero size.
    ReferenceGlyph(char32_t c, int cellHeight) {
        FT_Library library = nullptr;
        FT_Face face = nullptr;
        EXPECT_EQ(FT_Init_FreeType(&library), 0);
        EXPECT_EQ(FT_New_Face(library, "engine/fonts/umeplus-p-gothic.ttf", 0, &face), 0);
        if (face == nullptr) {
            FT_Done_FreeType(library);
            return;
        }
        // The size is in 1/64 point and at 72 dpi a point is a pixel: a cell of 30 gives 1920, an
        // em of 30 pixels. Width 0 means the same as the height.
        EXPECT_EQ(FT_Set_Char_Size(face, 0, cellHeight * 64, 72, 72), 0);
        // FT_LOAD_NO_BITMAP passes over bitmaps embedded in the font, so the outline itself is
        // rendered.
        EXPECT_EQ(FT_Load_Char(face, c, FT_LOAD_RENDER | FT_LOAD_NO_BITMAP), 0);
        const FT_Bitmap& bitmap = face->glyph->bitmap;
        left = face->glyph->bitmap_left;
        top = face->glyph->bitmap_top;
        width = static_cast<int>(bitmap.width);
        rows = static_cast<int>(bitmap.rows);
        // The advance is in 1/64 pixel and adding 32 rounds it to nearest: 992 (15.5 pixels)
        // becomes 1024 >> 6 = 16.
        advance = static_cast<int>((face->glyph->advance.x + 32) >> 6);
        for (int y = 0; y < rows; ++y) {
            for (int x = 0; x < width; ++x) {
                // Rows are read by pitch but stored packed by width, as ExpectGlyphAt indexes
                // them. Grey 255 becomes level 16, 128 becomes 8, and 7 rounds to 0.
                levels.push_back(static_cast<int>(std::lround(bitmap.buffer[y * bitmap.pitch + x] * 16.0 / 255.0)));
            }
        }
        // The bitmap belongs to the face, so its pixels must be copied before this.
        FT_Done_Face(face);
        FT_Done_FreeType(library);
    }
};

// The colour blend written out: coverage (level × 255) >> 4, alpha a = coverage × src.a / 255,
// channel = (src × a + dst × (255 − a)) / 255, the destination's alpha kept.
Color Expected(Color dst, Color src, int level) {
    // Each division truncates, and the pixels are compared exactly, so the order of these steps
    // matters. Level 8 with src.a 128 gives coverage 127 and a = 63; white on black then yields
    // 63.
    const int coverage = (level * 255) >> 4;
    const int a = coverage * src.a / 255;
    auto mix = [&](int s, int d) { return static_cast<std::uint8_t>((s * a + d * (255 - a)) / 255); };
    return Color(mix(src.r, dst.r), mix(src.g, dst.g), mix(src.b, dst.b), dst.a);
}

class FontImageTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fonts.init());
        id = fonts.createFont(L"UmePlus P Gothic", 15);
        ASSERT_NE(id, 0u);
    }
    // Declared before fonts, so the directory is set before the font object is built and restored
    // only after it is destroyed.
    ScopedCurrentDirectory cwd{fonttest::BinDir()};
    orb::CFont fonts;
    std::uint32_t id = 0;
    static constexpr int Ascent = 26; // 3520 × 30 / 4096 rounded
};

// Every pixel of the picture against the glyph laid by hand at (gx, gy).
void ExpectGlyphAt(const Image& image, const ReferenceGlyph& glyph, int gx, int gy, Color background, Color ink) {
    for (int y = 0; y < static_cast<int>(image.height()); ++y) {
        for (int x = 0; x < static_cast<int>(image.width()); ++x) {
            int level = 0;
            // Pixels outside the glyph's rectangle keep level 0 and must still be background, so
            // stray ink fails too.
            if (x >= gx && x < gx + glyph.width && y >= gy && y < gy + glyph.rows) {
                level = glyph.levels[(y - gy) * glyph.width + (x - gx)];
            }
            const Color want = level == 0 ? background : Expected(background, ink, level);
            ASSERT_EQ(image[y][x].asUint(), want.asUint()) << "pixel " << x << "," << y << " level " << level;
        }
    }
}

TEST_F(FontImageTest, GlyphIsBlendedWithItsCoverage) {
    const ReferenceGlyph glyph(U'あ', 30);
    // Alpha 200 rather than 255 shows that the destination's alpha is kept.
    const Color background(255, 255, 255, 200);
    const Color ink(10, 40, 200, 255);
    Image image(48, 48, background);
    const orb::Rect covered = fonts.drawToImage(id, image, L"あ", orb::Point{6, 4}, 1.0, ink);
    // The first glyph of a line starts its ink at x; its top lies ascent − top below y.
    ExpectGlyphAt(image, glyph, 6, 4 + Ascent - glyph.top, background, ink);
    // The pen starts at 6 − left to put the ink at 6, so the covered width is the advance less
    // left.
    EXPECT_EQ(covered, (orb::Rect{6, 4, glyph.advance - glyph.left, 30}));
}

TEST_F(FontImageTest, TranslucentInkBlendsLess) {
    const ReferenceGlyph glyph(U'漢', 30);
    const Color background(0, 0, 0, 255);
    const Color ink(255, 255, 255, 128);
    Image image(40, 40, background);
    fonts.drawToImage(id, image, L"漢", orb::Point{2, 0}, 1.0, ink);
    ExpectGlyphAt(image, glyph, 2, Ascent - glyph.top, background, ink);
}

TEST_F(FontImageTest, DrawingIsClippedAtEveryEdge) {
    const ReferenceGlyph glyph(U'漢', 30);
    const Color background(255, 255, 255, 255);
    const Color ink(0, 0, 0, 255);
    // The first four positions cut the glyph at the image's edges; the last two lie wholly
    // outside, where the picture must stay plain background.
    const orb::Point positions[] = {{-10, -12}, {20, 20}, {-25, 5}, {5, -25}, {100, 100}, {-100, -100}};
    for (const orb::Point& p : positions) {
        SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
        Image image(32, 32, background);
        fonts.drawToImage(id, image, L"漢", p, 1.0, ink);
        ExpectGlyphAt(image, glyph, p.x, p.y + Ascent - glyph.top, background, ink);
    }
    // An image without pixels must come back still empty, not resized to hold the text.
    Image empty;
    fonts.drawToImage(id, empty, L"漢", orb::Point{0, 0}, 1.0, ink);
    EXPECT_TRUE(empty.isEmpty());
}

TEST_F(FontImageTest, SecondLineIsOneLineHeightDown) {
    const ReferenceGlyph glyph(U'漢', 30);
    const Color background(255, 255, 255, 255);
    const Color ink(0, 0, 0, 255);
    Image twoLines(40, 80, background);
    fonts.drawToImage(id, twoLines, L"\n漢", orb::Point{0, 0}, 1.0, ink);
    ExpectGlyphAt(twoLines, glyph, 0, 30 + Ascent - glyph.top, background, ink);
}

TEST_F(FontImageTest, JapaneseTextDrawsGlyphsNotBoxes) {
    // The missing-glyph box, from a code point no font maps.
    const Color white(255, 255, 255, 255);
    const Color black(0, 0, 0, 255);
    Image box(40, 40, white);
    fonts.drawToImage(id, box, L"\U000E01EF", orb::Point{0, 0}, 1.0, black);
    for (std::uint32_t faceId : {id, 0u}) {
        // Starts afresh for each face, so within one face different characters must give different
        // pictures.
        std::vector<Image> seen;
        for (wchar_t c : std::wstring(L"日本語のかなカナ")) {
            Image image(40, 40, white);
            fonts.drawToImage(faceId, image, std::wstring(1, c), orb::Point{0, 0}, 1.0, black);
            EXPECT_NE(image, box) << "font " << faceId << " draws a box for U+" << std::hex << static_cast<int>(c);
            EXPECT_NE(image, Image(40, 40, white)) << "nothing drawn";
            for (const Image& other : seen) {
                EXPECT_NE(image, other);
            }
            seen.push_back(image);
        }
    }
}

TEST_F(FontImageTest, NullFontDrawsWhenCreationFails) {
    // A refused font gives id 0, which is the null font.
    const std::uint32_t refused = fonts.createFont(L"UmePlus P Gothic", 0);
    ASSERT_EQ(refused, 0u);
    Image image(64, 64, Color(255, 255, 255, 255));
    const orb::Rect covered = fonts.drawToImage(refused, image, L"字", orb::Point{0, 0}, 1.0, Color(0, 0, 0, 255));
    // The null font has its own line height of 48, whatever size was asked for.
    EXPECT_EQ(covered.h, 48);
    EXPECT_GT(covered.w, 0);
    int inked = 0;
    for (const Color& c : image) {
        // With black on white this counts levels 9 and up: level 8 leaves 128, level 9 leaves 112.
        inked += c.r < 128;
    }
    EXPECT_GT(inked, 50);
}

} // namespace
