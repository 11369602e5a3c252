/*
 * Checks GlyphFace against FreeType driven directly. ReferenceFace scales the same font file to
 * the same cell height, and the tests compare cell metrics, glyph boxes, advances and grey levels
 * with what it gives. Further tests cover blank and solid glyphs, lookup by family name, rejected
 * input and the registration of font files. The fonts are read from fixed system paths and must be
 * installed there.
 */
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "FontconfigLeakSuppression.hpp"
#include "Platform/Glyphs.hpp"

namespace {

using orb::platform::GlyphFace;
using orb::platform::GlyphMetrics;

// Both paths must stay above MetricsCases, which copies them during static initialisation, in
// order of definition.
const std::string UmePlus = "/usr/share/fonts/truetype/umeplus/umeplus-p-gothic.ttf";
const std::string MPlusRegular = "/usr/share/fonts/opentype/mplus/Mplus1-Regular.otf";


// FreeType used directly, scaled by the same rule: OS/2 win ascent + descent = cell height.
class ReferenceFace {
public:
    // Needs a font file that opens and has an OS/2 table, since the scale is derived from that
    // table.
    ReferenceFace(const std::string& path, int cellHeight) {
        EXPECT_EQ(FT_Init_FreeType(&m_library), 0);
        EXPECT_EQ(FT_New_Face(m_library, path.c_str(), 0, &m_face), 0);
        const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(m_face, FT_SFNT_OS2));
        const double design = os2->usWinAscent + os2->usWinDescent;
        // Ascent and descent are rounded separately: for a cell of 2, win values of 3520 and 576
        // give 1.72 and 0.28, so 2 and 0.
        ascent = static_cast<int>(std::lround(os2->usWinAscent * cellHeight / design));
        descent = static_cast<int>(std::lround(os2->usWinDescent * cellHeight / design));
        // The em size at which win ascent plus descent fills the cell. With 1000 units per em and
        // a sum of 1448, a cell of 30 needs 30 × 1000 / 1448 = 20.7 pixels per em.
        const double ppem = cellHeight * m_face->units_per_EM / design;
        // The size is in 1/64 points, and at 72 dpi a point is a pixel, so the fractional em size
        // is kept: 20.718 becomes 1326.
        EXPECT_EQ(FT_Set_Char_Size(m_face, 0, static_cast<FT_F26Dot6>(std::llround(ppem * 64)), 72, 72), 0);
    }
    ~ReferenceFace() {
        // The face goes first because it belongs to the library, which destroys its remaining
        // faces when it is closed.
        FT_Done_Face(m_face);
        FT_Done_FreeType(m_library);
    }
    // The slot belongs to the face and is overwritten by the next call, so use one result before
    // rendering another. Embedded bitmaps are left out so that the outline is what gets compared.
    FT_GlyphSlot render(char32_t c) {
        EXPECT_EQ(FT_Load_Char(m_face, c, FT_LOAD_RENDER | FT_LOAD_NO_BITMAP), 0);
        return m_face->glyph;
    }
    int ascent = 0;
    int descent = 0;

private:
    FT_Library m_library = nullptr;
    FT_Face m_face = nullptr;
};

// `size` is half the cell height; the test passes 2 * size to open.
struct MetricsCase {
    std::string file;
    int size;
    int height;
    int ascent;
    int descent;
};

// Expected values worked out by hand from the fonts' OS/2 tables: UmePlus P Gothic has win
// ascent 3520 and descent 576 (sum 4096); M+ 1 Regular 1160 and 288 (sum 1448).
const MetricsCase MetricsCases[] = {
    {UmePlus, 15, 30, 26, 4}, // 3520 × 30 / 4096 = 25.8, 576 × 30 / 4096 = 4.2
    {UmePlus, 24, 48, 41, 7}, // 41.25 and 6.75
    {MPlusRegular, 15, 30, 24, 6}, // 1160 × 30 / 1448 = 24.03, 5.97
    {MPlusRegular, 64, 128, 103, 25}, // 102.54 and 25.46
    {UmePlus, 1, 2, 2, 0},
    {UmePlus, 128, 256, 220, 36},
};

TEST(GlyphFaceMetrics, CellHeightIsTwiceTheSizeSplitByWinMetrics) {
    for (const MetricsCase& c : MetricsCases) {
        SCOPED_TRACE(c.file + " size " + std::to_string(c.size));
        auto face = orb::platform::GlyphFace::open("", 2 * c.size, c.file);
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(face->metrics().height, c.height);
        EXPECT_EQ(face->metrics().ascent, c.ascent);
        EXPECT_EQ(face->metrics().descent, c.descent);
        ReferenceFace reference(c.file, 2 * c.size);
        EXPECT_EQ(face->metrics().ascent, reference.ascent);
        EXPECT_EQ(face->metrics().descent, reference.descent);
    }
}

// A character the font lacks is rendered by the reference as glyph 0, so in that case the
// missing-glyph shape has to match as well.
TEST(GlyphFaceGlyphs, MatchFreeTypeQuantisedTo17Levels) {
    const std::u32string text = U"Ag,j あ漢字\U0001F600~";
    for (const std::string& file : {UmePlus, MPlusRegular}) {
        auto face = orb::platform::GlyphFace::open("", 30, file);
        ASSERT_NE(face, nullptr);
        ReferenceFace reference(file, 30);
        for (char32_t c : text) {
            SCOPED_TRACE(file + " U+" + std::to_string(static_cast<unsigned>(c)));
            orb::platform::GlyphMetrics gm;
            // Called without a buffer first, to learn the metrics and the byte count; the second
            // call fills the bitmap.
            const std::int64_t size = face->glyph(c, gm, nullptr, 0);
            FT_GlyphSlot slot = reference.render(c);
            EXPECT_EQ(gm.blackBoxX, slot->bitmap.width);
            EXPECT_EQ(gm.blackBoxY, slot->bitmap.rows);
            EXPECT_EQ(gm.originX, slot->bitmap_left);
            EXPECT_EQ(gm.originY, slot->bitmap_top);
            // The advance is in 1/64 pixels and rounds to the nearest: 1000 is 15.6 pixels, and
            // (1000 + 32) >> 6 = 16.
            EXPECT_EQ(gm.cellIncX, (slot->advance.x + 32) >> 6);
            // Rows are padded to a multiple of 4 bytes: a width of 13 takes 16.
            const std::size_t rowBytes = (slot->bitmap.width + 3) / 4 * 4;
            ASSERT_EQ(size, static_cast<std::int64_t>(rowBytes * slot->bitmap.rows));
            // One byte more than needed, preset to 0xAA, shows whether anything is written after
            // the bitmap, even though the buffer size passed below includes it.
            std::vector<std::uint8_t> bitmap(static_cast<std::size_t>(size) + 1, 0xAA);
            ASSERT_EQ(face->glyph(c, gm, bitmap.data(), bitmap.size()), size);
            EXPECT_EQ(bitmap.back(), 0xAA) << "wrote past the bitmap";
            for (unsigned y = 0; y < slot->bitmap.rows; ++y) {
                for (unsigned x = 0; x < rowBytes; ++x) {
                    const std::uint8_t got = bitmap[y * rowBytes + x];
                    if (x >= slot->bitmap.width) {
                        ASSERT_EQ(got, 0) << "padding byte";
                        // The reference is not read here: x is already past the width of its
                        // bitmap.
                        continue;
                    }
                    const unsigned grey = slot->bitmap.buffer[y * slot->bitmap.pitch + x];
                    // The nearest of the 17 levels 0, 255/16, ..., 255.
                    const int expected = static_cast<int>(std::lround(grey * 16.0 / 255.0));
                    // Blank and full coverage must match exactly, anything between may be one
                    // level off: grey 128 gives 8.03, so 7 to 9 pass.
                    ASSERT_NEAR(got, expected, grey % 255 == 0 ? 0 : 1) << "at " << x << "," << y;
                    ASSERT_LE(got, 16);
                }
            }
        }
    }
}

TEST(GlyphFaceGlyphs, SpaceHasAdvanceButNoBitmap) {
    auto face = orb::platform::GlyphFace::open("", 30, UmePlus);
    ASSERT_NE(face, nullptr);
    orb::platform::GlyphMetrics gm;
    // No bitmap bytes are reported, yet the metrics are still filled in.
    EXPECT_EQ(face->glyph(U' ', gm, nullptr, 0), 0);
    EXPECT_GT(gm.cellIncX, 0);
}

TEST(GlyphFaceGlyphs, FullCoverageReachesLevel16) {
    auto face = orb::platform::GlyphFace::open("", 60, UmePlus);
    ASSERT_NE(face, nullptr);
    orb::platform::GlyphMetrics gm;
    const std::int64_t size = face->glyph(U'■', gm, nullptr, 0);
    ASSERT_GT(size, 0);
    std::vector<std::uint8_t> bitmap(static_cast<std::size_t>(size));
    face->glyph(U'■', gm, bitmap.data(), bitmap.size());
    int full = 0;
    for (std::uint8_t level : bitmap) {
        full += level == 16;
    }
    // Only the edge pixels of a solid square can be partly covered, so more than half of its box
    // must be at the top level.
    EXPECT_GT(full, static_cast<int>(gm.blackBoxX * gm.blackBoxY / 2));
}

TEST(GlyphFaceLookup, MissingFamilyIsSubstitutedByAJapaneseFace) {
    auto face = orb::platform::GlyphFace::open("Meiryo", 48);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->metrics().height, 48);
    // Judged by what it can show, one hiragana, one katakana and one kanji, because the face
    // chosen depends on the installed fonts.
    for (char32_t c : std::u32string(U"あア漢")) {
        EXPECT_TRUE(face->hasGlyph(c)) << "substitute "
                                       << std::string(face->resolvedFile().begin(), face->resolvedFile().end());
    }
}

TEST(GlyphFaceLookup, InstalledFamilyIsFoundByName) {
    auto face = orb::platform::GlyphFace::open("UmePlus P Gothic", 30);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->resolvedFamily(), "UmePlus P Gothic");
}

TEST(GlyphFaceLookup, BadInputGivesNoFace) {
    EXPECT_EQ(orb::platform::GlyphFace::open("", 30, "/nonexistent/font.ttf"), nullptr);
    // The test above opens this family at height 30, so here the height is what gets refused.
    EXPECT_EQ(orb::platform::GlyphFace::open("UmePlus P Gothic", 0), nullptr);
    EXPECT_EQ(orb::platform::GlyphFace::open("UmePlus P Gothic", -4), nullptr);
}

TEST(FontRegistration, OnlyExistingFontFilesRegister) {
    EXPECT_FALSE(orb::platform::RegisterFontFile("/nonexistent/font.ttf"));
    EXPECT_FALSE(orb::platform::RegisterFontFile(""));
    EXPECT_FALSE(orb::platform::RegisterFontFile("/tmp"));
    const std::string notAFont = testing::TempDir() + "not-a-font.ttf";
    // The temporary stream closes at the end of the statement, so the text is in the file before
    // registration reads it. The file exists and has a font's extension; only its content is
    // wrong.
    std::ofstream(notAFont) << "plain text, not a font";
    EXPECT_FALSE(orb::platform::RegisterFontFile(notAFont));
    std::remove(notAFont.c_str());
    // The accepted case shows that the refusals above do not come from a function that turns
    // everything down.
    EXPECT_TRUE(orb::platform::RegisterFontFile(MPlusRegular));
}

} // namespace
