#include <gtest/gtest.h>

#include "Graphics/Font/Layout/FontAtlasLayout.hpp"

namespace {

using orb::FontAtlasLayout;
using Result = FontAtlasLayout::Result;

// A font with ascent 26 and line height 30, the cell of size 15.
constexpr std::int32_t Ascent = 26;
constexpr std::int32_t Line = 30;

TEST(FontAtlasLayout, InitialHeightBySize) {
    const std::pair<std::int32_t, std::int32_t> cases[] = {{1, 160},  {15, 160}, {16, 160}, {17, 256}, {32, 256},
                                                           {33, 384}, {64, 384}, {65, 512}, {128, 512}};
    for (const auto& [size, height] : cases) {
        EXPECT_EQ(FontAtlasLayout::InitialHeight(size), height) << "size " << size;
    }
}

TEST(FontAtlasLayout, GlyphsFollowEachOtherThreePixelsApart) {
    FontAtlasLayout layout(160);
    // 10 × 20 glyph, origin (1, 18): first glyph of the atlas at x = 0, y = 26 − 18.
    auto a = layout.place(10, 20, 1, 18, Ascent, Line);
    ASSERT_EQ(a.result, Result::Placed);
    EXPECT_EQ(a.x, 0);
    EXPECT_EQ(a.y, 8);
    // Pen after it: 0 + 10 + 1 = 11; next glyph at 11 + 2 = 13 whatever its origin.
    auto b = layout.place(7, 12, -2, 12, Ascent, Line);
    ASSERT_EQ(b.result, Result::Placed);
    EXPECT_EQ(b.x, 13);
    EXPECT_EQ(b.y, 14);
    EXPECT_EQ(layout.penX(), 13 + 7 + 1);
}

TEST(FontAtlasLayout, FirstGlyphWithNegativeOriginStartsAtZero) {
    FontAtlasLayout layout(160);
    auto a = layout.place(12, 12, -3, 20, Ascent, Line);
    ASSERT_EQ(a.result, Result::Placed);
    EXPECT_EQ(a.x, 0);
}

TEST(FontAtlasLayout, RowWrapsWhenGlyphAndRowPaddingPassTheRightEdge) {
    FontAtlasLayout layout(160);
    // 100-pixel glyphs: x = 0, 103, 206, ..., 824 (nine glyphs); the tenth would end at 1027.
    std::int32_t lastX = -1;
    for (int i = 0; i < 9; ++i) {
        auto p = layout.place(100, 20, 0, 20, Ascent, Line);
        ASSERT_EQ(p.result, Result::Placed);
        EXPECT_EQ(p.x, i * 103);
        EXPECT_EQ(p.y, 6);
        lastX = p.x;
    }
    EXPECT_EQ(lastX, 824);
    auto wrapped = layout.place(100, 20, 0, 20, Ascent, Line);
    ASSERT_EQ(wrapped.result, Result::Placed);
    EXPECT_EQ(wrapped.x, 0);
    EXPECT_EQ(wrapped.y, Line + 6);
}

TEST(FontAtlasLayout, RowPaddingCountsAgainstTheWidth) {
    FontAtlasLayout layout(160);
    ASSERT_EQ(layout.place(1000, 10, 0, 10, Ascent, Line).result, Result::Placed);
    // Next x would be 1003; a 21-pixel glyph ends at 1024 exactly but its rows carry 3 bytes of
    // padding, so it goes to the next row.
    auto p = layout.place(21, 10, 0, 10, Ascent, Line);
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, Line + 16);
    FontAtlasLayout other(160);
    ASSERT_EQ(other.place(1000, 10, 0, 10, Ascent, Line).result, Result::Placed);
    auto fits = other.place(20, 10, 0, 10, Ascent, Line);
    EXPECT_EQ(fits.x, 1003);
}

TEST(FontAtlasLayout, WholeRectangleMustFitNotOnlyItsBaseline) {
    FontAtlasLayout layout(160);
    // Fill rows at y = 0, 30, 60, 90, 120 with full-width glyphs.
    for (int row = 0; row < 5; ++row) {
        auto p = layout.place(1000, 20, 0, 20, Ascent, Line);
        ASSERT_EQ(p.result, Result::Placed);
        EXPECT_EQ(p.y, row * Line + 6);
    }
    // Row 120: baseline at 146 lies inside, but a glyph reaching 26 pixels below it ends at
    // 172 > 160: the atlas is full.
    EXPECT_EQ(layout.place(1000, 36, 0, 10, Ascent, Line).result, Result::Full);
    // A glyph ending at 160 exactly fits in the last row... of a fresh layout in the same state.
    FontAtlasLayout same(160);
    for (int row = 0; row < 4; ++row) {
        same.place(1000, 20, 0, 20, Ascent, Line);
    }
    auto last = same.place(1000, 34, 0, 26, Ascent, Line);
    ASSERT_EQ(last.result, Result::Placed);
    EXPECT_EQ(last.y + 34, 154);
}

TEST(FontAtlasLayout, GlyphsNeverLeaveTheirRow) {
    FontAtlasLayout layout(160);
    // Rising 4 pixels above the ascent: kept at the row's top instead of y = -4.
    auto tall = layout.place(10, 30, 0, Ascent + 4, Ascent, Line);
    ASSERT_EQ(tall.result, Result::Placed);
    EXPECT_EQ(tall.y, 0);
    // Reaching 10 pixels below the line (bottom at 40): the next row starts below it.
    auto deep = layout.place(1000, 34, 0, 10, Ascent, Line);
    ASSERT_EQ(deep.result, Result::Placed);
    EXPECT_EQ(deep.y, 16);
    auto next = layout.place(10, 20, 0, 20, Ascent, Line);
    ASSERT_EQ(next.result, Result::Placed);
    EXPECT_GE(next.y, deep.y + 34);
    EXPECT_EQ(next.y, 50 + 6);
}

TEST(FontAtlasLayout, GlyphWiderThanTheAtlasCanNeverBePlaced) {
    FontAtlasLayout layout(160);
    EXPECT_EQ(layout.place(1025, 10, 0, 10, Ascent, Line).result, Result::Outside);
    EXPECT_EQ(layout.penX(), 0);
    EXPECT_EQ(layout.penY(), 0);
}

TEST(FontAtlasLayout, GrowsByHalfWithThePenBackAtTheStart) {
    FontAtlasLayout layout(160);
    layout.place(100, 20, 0, 20, Ascent, Line);
    ASSERT_TRUE(layout.grow());
    EXPECT_EQ(layout.height(), 240);
    EXPECT_EQ(layout.penX(), 0);
    EXPECT_EQ(layout.penY(), 0);
    ASSERT_TRUE(layout.grow());
    EXPECT_EQ(layout.height(), 360);
    const std::int32_t expected[] = {540, 810, 1215, 1822, 2733, 4099, 6148};
    for (std::int32_t h : expected) {
        ASSERT_TRUE(layout.grow());
        EXPECT_EQ(layout.height(), h);
    }
    EXPECT_FALSE(layout.grow());
    EXPECT_EQ(layout.height(), 6148);
}

} // namespace
