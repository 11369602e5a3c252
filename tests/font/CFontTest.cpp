/*
 * Checks CFont with real font files: creation by name and size, registration, measuring, and the
 * caching of glyphs in an atlas. File paths are relative, so the tests change the current
 * directory before init runs; the fixture does this for most of them. A font is known by a number,
 * with 0 for the null font and also for a failed creation. Measuring leaves the glyph map alone,
 * while drawing, preloading and asking for a glyph's region fill it; findForTesting gives access
 * to that map and the atlas layout. Captured logs are compared whole, so an extra message fails a
 * test too.
 */
#include <gtest/gtest.h>

#include <string>

#include "FontTestSupport.hpp"
#include "platform_freetype/FontconfigLeakSuppression.hpp"
#include "Graphics/Font/CFont.hpp"
#include "Orbel/Text.hpp"

namespace {

using fonttest::CapturedLog;
using fonttest::ScopedCurrentDirectory;
using orb::CFont;
using orb::Typeface;

// Closes the log of a creation that failed over its size or a name too long, after the line with
// the reason. An empty name is logged without it.
const std::string CreationFailed = "[fail]CFont: Font の作成に失敗しました。\n";

class CFontTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(fonts.init()); }
    // cwd stands before fonts, so the folder is entered before fonts is built and left after it is
    // destroyed. Relative paths such as engine/fonts/umeplus-p-gothic.ttf depend on it.
    ScopedCurrentDirectory cwd{fonttest::BinDir()};
    CFont fonts;
};

TEST(CFontInit, EngineFolderWithFontsLogsNothing) {
    ScopedCurrentDirectory cwd(fonttest::BinDir());
    CFont fonts;
    EXPECT_EQ(CapturedLog([&] { EXPECT_TRUE(fonts.init()); }), "");
}

TEST(CFontInit, MissingFontFilesAreNotedAndTheNullFontStillWorks) {
    ScopedCurrentDirectory cwd(fonttest::EmptyDir());
    CFont fonts;
    EXPECT_EQ(CapturedLog([&] { EXPECT_TRUE(fonts.init()); }),
              "[info]標準フォントを使用しません。\n[info]M+ フォントを使用しません。\n");
    // The typeface's file is missing: registration on first use is silent.
    std::uint32_t id = 0;
    // The typeface still gives its name without the file, and createFont accepts that name. The
    // height is twice the size asked for, 30 for 15, whichever font stands in.
    EXPECT_EQ(CapturedLog([&] {
                  const std::wstring name = fonts.getTypefaceName(Typeface::UmePlusPGothic);
                  EXPECT_EQ(name, L"UmePlus P Gothic");
                  id = fonts.createFont(name, 15);
              }),
              "");
    // The name is still found (installed, or substituted).
    EXPECT_NE(id, 0u);
    EXPECT_EQ(fonts.getHeight(id), 30);
}

TEST_F(CFontTest, NullFontIsMeiryo24) {
    EXPECT_EQ(fonts.getName(0), L"Meiryo");
    EXPECT_EQ(fonts.getSize(0), 24);
    EXPECT_EQ(fonts.getHeight(0), 48);
}

TEST_F(CFontTest, IdsCountUpAndReleasedIdsAreNotReused) {
    const std::uint32_t a = fonts.createFont(L"UmePlus P Gothic", 15);
    const std::uint32_t b = fonts.createFont(L"UmePlus P Gothic", 20);
    EXPECT_EQ(a, 1u);
    EXPECT_EQ(b, 2u);
    // The released number answers with an empty name and size 0. The next font gets 3, not the
    // free 1, so a stale number cannot reach another font. Releasing 0 leaves the null font in
    // place.
    fonts.release(a);
    EXPECT_EQ(fonts.getName(a), L"");
    EXPECT_EQ(fonts.getSize(a), 0);
    EXPECT_EQ(fonts.createFont(L"UmePlus P Gothic", 15), 3u);
    fonts.release(0);
    EXPECT_EQ(fonts.getName(0), L"Meiryo");
}

struct CreationCase {
    std::wstring name;
    std::int32_t size;
    bool accepted;
    std::string log;
};

TEST_F(CFontTest, NameAndSizeLimits) {
    // 31 characters is the longest name accepted. The run of x is accepted without a font file
    // registered for it, and getName gives back the name asked for, not that of a substitute.
    const std::wstring name31(31, L'x');
    const std::wstring name32(32, L'x');
    const CreationCase cases[] = {
        {L"", 15, false, "[fail]CFont: 空の フォント名です。\n"},
        {name31, 15, true, ""},
        {name32, 15, false, "[fail]フォントの名前が長すぎるため、Font の作成に失敗しました。\n" + CreationFailed},
        {L"UmePlus P Gothic", 0, false, "[fail]Font のサイズは 1 以上 128 以下にしてください。\n" + CreationFailed},
        {L"UmePlus P Gothic", 129, false, "[fail]Font のサイズは 1 以上 128 以下にしてください。\n" + CreationFailed},
        {L"UmePlus P Gothic", -1, false, "[fail]Font のサイズは 1 以上 128 以下にしてください。\n" + CreationFailed},
        {L"UmePlus P Gothic", 1, true, ""},
        {L"UmePlus P Gothic", 128, true, ""},
    };
    for (const CreationCase& c : cases) {
        SCOPED_TRACE("length " + std::to_string(c.name.size()) + " size " + std::to_string(c.size));
        std::uint32_t id = 0;
        EXPECT_EQ(CapturedLog([&] { id = fonts.createFont(c.name, c.size); }), c.log);
        EXPECT_EQ(id != 0, c.accepted);
        if (c.accepted) {
            EXPECT_EQ(fonts.getSize(id), c.size);
            EXPECT_EQ(fonts.getHeight(id), 2 * c.size);
            EXPECT_EQ(fonts.getName(id), c.name);
        }
    }
}

TEST_F(CFontTest, SizeFifteenHasACellOfThirtyAndAnAtlasOf1024By160) {
    const std::uint32_t id = fonts.createFont(L"UmePlus P Gothic", 15);
    auto font = fonts.findForTesting(id);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->metrics.height, 30);
    // 3520 × 30 / 4096 rounded (the font's OS/2 win ascent over ascent + descent).
    EXPECT_EQ(font->metrics.ascent, 26);
    EXPECT_EQ(font->layout.width(), 1024);
    EXPECT_EQ(font->layout.height(), 160);
}

TEST_F(CFontTest, TypefaceFileIsRegisteredSilentlyOnFirstUseOnly) {
    std::wstring name;
    EXPECT_EQ(CapturedLog([&] { name = fonts.getTypefaceName(Typeface::UmePlusPGothic); }), "");
    EXPECT_EQ(name, L"UmePlus P Gothic");
    // Asking again registers nothing more (no "already registered" warning).
    EXPECT_EQ(CapturedLog([&] { fonts.getTypefaceName(Typeface::UmePlusPGothic); }), "");
    // Registering the same file explicitly: warned, and still a success.
    bool result = false;
    // Asking for the typeface's name has registered its file as a side effect, which is why this
    // explicit call finds it there already. With false as the second argument such messages are
    // logged.
    EXPECT_EQ(CapturedLog([&] { result = fonts.registerFont(L"engine/fonts/umeplus-p-gothic.ttf", false); }),
              "[warning]フォント \"engine/fonts/umeplus-p-gothic.ttf\" はすでにシステムに登録されています。\n");
    EXPECT_TRUE(result);
}

TEST_F(CFontTest, TypefaceOutsideTheTableHasNoName) {
    EXPECT_EQ(fonts.getTypefaceName(static_cast<Typeface>(8)), L"");
    EXPECT_EQ(fonts.getTypefaceName(static_cast<Typeface>(-1)), L"");
}

TEST_F(CFontTest, MissingFileIsLoggedOnlyWhenRegisteredExplicitly) {
    // result starts as true, so the false afterwards comes from the call. The second argument
    // silences the message, not the failure.
    bool result = true;
    EXPECT_EQ(CapturedLog([&] { result = fonts.registerFont(L"engine/fonts/missing.ttf", true); }), "");
    EXPECT_FALSE(result);
    EXPECT_EQ(CapturedLog([&] { result = fonts.registerFont(L"engine/fonts/missing.ttf", false); }),
              "[fail]システムに登録しようとしたフォント \"engine/fonts/missing.ttf\" が見つかりませんでした。\n");
    EXPECT_FALSE(result);
}

TEST_F(CFontTest, TableNamesOpenTheFilesLaidIntoTheEngineFolder) {
    const std::pair<Typeface, std::wstring> cases[] = {
        {Typeface::UmePlusPGothic, L"engine/fonts/umeplus-p-gothic.ttf"},
        {Typeface::MPlus1pThin, L"engine/fonts/mplus/mplus-1p-thin.ttf"},
        {Typeface::MPlus1pRegular, L"engine/fonts/mplus/mplus-1p-regular.ttf"},
        {Typeface::MPlus1pHeavy, L"engine/fonts/mplus/mplus-1p-heavy.ttf"},
        {Typeface::MPlus1pBlack, L"engine/fonts/mplus/mplus-1p-black.ttf"},
    };
    for (const auto& [typeface, file] : cases) {
        const std::uint32_t id = fonts.createFont(fonts.getTypefaceName(typeface), 15);
        auto font = fonts.findForTesting(id);
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(orb::NarrowToWide(font->face->resolvedFile()), file);
        EXPECT_EQ(font->metrics.height, 30);
    }
    // Also by name alone, without asking for the typeface first.
    auto bold = fonts.findForTesting(fonts.createFont(L"M+ 1p bold", 15));
    ASSERT_NE(bold, nullptr);
    EXPECT_EQ(orb::NarrowToWide(bold->face->resolvedFile()), L"engine/fonts/mplus/mplus-1p-bold.ttf");
}

TEST_F(CFontTest, NewlineAndTabRules) {
    const std::uint32_t id = fonts.createFont(L"UmePlus P Gothic", 15);
    const orb::Rect one = fonts.measure(id, L"Ab", 1.0);
    EXPECT_EQ(one.x, 0);
    EXPECT_EQ(one.y, 0);
    EXPECT_EQ(one.h, 30);
    EXPECT_GT(one.w, 0);
    // Two lines of 30 give 60, and the width is that of the wider line, "Ab". With a line scale of
    // 1.5 the height is 2 × 30 × 1.5 = 90.
    const orb::Rect two = fonts.measure(id, L"Ab\nA", 1.0);
    EXPECT_EQ(two.h, 60);
    EXPECT_EQ(two.w, one.w);
    EXPECT_EQ(fonts.measure(id, L"Ab\nA", 1.5).h, 90);
    const std::int32_t space = fonts.measure(id, L"A ", 1.0).w - fonts.measure(id, L"A", 1.0).w;
    ASSERT_GT(space, 0);
    // A tab moves on to the next multiple of eight spaces rather than adding eight: "Ab" is
    // narrower than that, so "Ab\t" ends at 8 spaces just as "\t" does, and a second tab ends at
    // 16.
    EXPECT_EQ(fonts.measure(id, L"\t", 1.0).w, 8 * space);
    EXPECT_EQ(fonts.measure(id, L"Ab\t", 1.0).w, 8 * space);
    EXPECT_EQ(fonts.measure(id, L"\t\t", 1.0).w, 16 * space);
    // Other control characters take no room.
    EXPECT_EQ(fonts.measure(id, L"A\rb\x1b", 1.0), one);
}

TEST_F(CFontTest, MeasuringDoesNotCacheButDrawingDoes) {
    const std::uint32_t id = fonts.createFont(L"UmePlus P Gothic", 15);
    auto font = fonts.findForTesting(id);
    const orb::Rect measured = fonts.measure(id, L"漢字", 1.0);
    EXPECT_TRUE(font->glyphs.empty());
    const orb::RectF drawn = fonts.draw(id, L"漢字", orb::Vec2{10, 20}, 1.0, orb::Color(255, 255, 255));
    EXPECT_EQ(font->glyphs.size(), 2u);
    // draw returns the position it was given with the measured size, so a layout worked out by
    // measure holds for the drawn text.
    EXPECT_EQ(drawn, (orb::RectF{10, 20, static_cast<double>(measured.w), static_cast<double>(measured.h)}));
    EXPECT_EQ(fonts.measure(id, L"漢字", 1.0), measured);
}

TEST_F(CFontTest, GlyphMapIsKeyedByTheFullCodePoint) {
    const std::uint32_t id = fonts.createFont(L"UmePlus P Gothic", 15);
    // U+1F600 and U+F600 share their low 16 bits.
    ASSERT_TRUE(fonts.preload(id, L"\U0001F600\U0000F600"));
    auto font = fonts.findForTesting(id);
    // A key cut to 16 bits would put both characters on U+F600 and leave one entry.
    EXPECT_EQ(font->glyphs.size(), 2u);
    EXPECT_EQ(font->glyphs.count(U'\U0001F600'), 1u);
    EXPECT_EQ(font->glyphs.count(U'\U0000F600'), 1u);
}

// Distinct CJK ideographs from U+4E00 on.
std::wstring Ideographs(int count, int first = 0x4E00) {
    std::wstring text;
    // Consecutive code points are all different, so the text needs count entries in the glyph map.
    for (int i = 0; i < count; ++i) {
        text += static_cast<wchar_t>(first + i);
    }
    return text;
}

TEST_F(CFontTest, FullAtlasGrowsFrom160To240AndKeepsTheWholeText) {
    const std::uint32_t id = fonts.createFont(L"UmePlus P Gothic", 15);
    auto font = fonts.findForTesting(id);
    ASSERT_TRUE(fonts.preload(id, L"abc"));
    EXPECT_EQ(font->layout.height(), 160);
    // About 30 ideographs of this size fit in a row, five rows in 160 pixels, eight in 240.
    const int kCount = 300;
    const std::wstring text = Ideographs(kCount);
    ASSERT_TRUE(fonts.preload(id, text));
    // One step of growth multiplies the height by one and a half: 160 becomes 240.
    EXPECT_EQ(font->layout.height(), 240);
    // The map was emptied and the whole text cached again.
    EXPECT_EQ(font->glyphs.size(), static_cast<std::size_t>(kCount));
    // "abc" was cached first for this check: its absence shows that growing emptied the map
    // instead of adding to it.
    EXPECT_EQ(font->glyphs.count(U'a'), 0u);
    for (const auto& [c, info] : font->glyphs) {
        if (info.byteSize == 0) {
            continue; // an ideograph this font lacks and draws blank
        }
        EXPECT_LE(info.atlasX + static_cast<std::int32_t>(info.width), 1024);
        EXPECT_LE(info.atlasY + static_cast<std::int32_t>(info.height), 240);
        EXPECT_GE(info.atlasY, 0);
    }
}

TEST_F(CFontTest, AtlasAtItsHeightLimitStartsAgainEmptyAndKeepsCaching) {
    // At the largest size an atlas grows from 512 to 5832 pixels (the next step would pass
    // 8192) and holds a few hundred ideographs; a long run draws many more, one at a time.
    const std::uint32_t id = fonts.createFont(L"UmePlus P Gothic", 128);
    auto font = fonts.findForTesting(id);
    ASSERT_NE(font, nullptr);
    // Growing by half each time from 512 gives 768, 1152, 1728, 2592, 3888 and 5832. The next
    // step, 8748, would pass 8192.
    constexpr std::int32_t Limit = 5832;
    bool reachedLimit = false;
    constexpr int Run = 1200;
    for (int i = 0; i < Run; ++i) {
        const char32_t c = static_cast<char32_t>(0x4E00 + i);
        SCOPED_TRACE("glyph " + std::to_string(i));
        // One character per call keeps the text itself from being too large for the atlas. When
        // room runs out at full height the atlas is emptied, and the character asked for must be
        // in the map all the same.
        ASSERT_TRUE(fonts.preload(id, std::wstring(1, static_cast<wchar_t>(c))));
        const auto it = font->glyphs.find(c);
        ASSERT_NE(it, font->glyphs.end());
        const orb::GlyphInfo& info = it->second;
        EXPECT_GE(info.atlasY, 0);
        EXPECT_LE(info.atlasY + static_cast<std::int32_t>(info.height), font->layout.height());
        reachedLimit = reachedLimit || font->layout.height() == Limit;
    }
    EXPECT_TRUE(reachedLimit);
    EXPECT_EQ(font->layout.height(), Limit) << "the atlas started again at the same size";
    EXPECT_LT(font->glyphs.size(), static_cast<std::size_t>(Run)) << "the glyphs before the new start were dropped";
    // A text with more glyphs than one atlas holds is refused, and what comes after it is not.
    EXPECT_FALSE(fonts.preload(id, Ideographs(Run, 0x5000)));
    EXPECT_TRUE(fonts.preload(id, L"漢字"));
}

TEST_F(CFontTest, CachedGlyphsNeverOverlapInTheAtlas) {
    const std::uint32_t id = fonts.createFont(L"M+ 1p regular", 15);
    // The added letters and signs vary in width and height, from | to _, so that boxes of unequal
    // shape share the atlas with the ideographs.
    ASSERT_TRUE(fonts.preload(id, Ideographs(120) + L"AgjQ|_^@ÅÉ…"));
    auto font = fonts.findForTesting(id);
    std::vector<orb::GlyphInfo> boxes;
    for (const auto& [c, info] : font->glyphs) {
        // Blank glyphs have no pixels to protect, so their boxes are left out of the comparison.
        if (info.byteSize != 0) {
            boxes.push_back(info);
        }
    }
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        for (std::size_t j = i + 1; j < boxes.size(); ++j) {
            const auto& a = boxes[i];
            const auto& b = boxes[j];
            // Two boxes are apart when one ends before the other begins, across or down. Touching
            // is allowed: a box from 0 with width 10 and one from 10 give 10 <= 10.
            const bool apart = a.atlasX + static_cast<std::int32_t>(a.width) <= b.atlasX ||
                b.atlasX + static_cast<std::int32_t>(b.width) <= a.atlasX ||
                a.atlasY + static_cast<std::int32_t>(a.height) <= b.atlasY ||
                b.atlasY + static_cast<std::int32_t>(b.height) <= a.atlasY;
            ASSERT_TRUE(apart) << i << " and " << j;
        }
    }
}

// 99 was not given out by createFont here. The queries answer with empty values, and the release
// at the end has only to pass without harm.
TEST_F(CFontTest, UnknownIdsDoNothing) {
    EXPECT_EQ(fonts.getName(99), L"");
    EXPECT_EQ(fonts.getHeight(99), 0);
    EXPECT_FALSE(fonts.preload(99, L"a"));
    EXPECT_EQ(fonts.measure(99, L"a", 1.0), orb::Rect{});
    EXPECT_TRUE(fonts.getGlyphRegion(99, U'a').texture.isEmpty());
    fonts.release(99);
}

TEST_F(CFontTest, GlyphRegionIsEmptyForControlCharactersAndBlankGlyphs) {
    const std::uint32_t id = fonts.createFont(L"UmePlus P Gothic", 15);
    EXPECT_EQ(fonts.getGlyphRegion(id, U'\n').width, 0.0);
    EXPECT_EQ(fonts.getGlyphRegion(id, U' ').width, 0.0);
    auto font = fonts.findForTesting(id);
    const orb::TextureRegion region = fonts.getGlyphRegion(id, U'漢');
    // at() throws for a missing key, so this also shows that asking for the region cached the
    // glyph.
    const orb::GlyphInfo& info = font->glyphs.at(U'漢');
    EXPECT_EQ(region.width, info.width);
    EXPECT_EQ(region.height, info.height);
    // Texture coordinates are pixels divided by the atlas size, 1024 by 160. The height is still
    // the first one, because so few glyphs do not make the atlas grow.
    EXPECT_FLOAT_EQ(region.uv.left, info.atlasX / 1024.0f);
    EXPECT_FLOAT_EQ(region.uv.bottom, (info.atlasY + info.height) / 160.0f);
}

} // namespace
