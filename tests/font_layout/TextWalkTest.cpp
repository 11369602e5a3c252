#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "Graphics/Font/Layout/TextWalk.hpp"

namespace {

using orb::RectF;
using orb::WalkGlyph;

struct Drawn {
    char32_t c;
    double x;
    double y;
    friend bool operator==(const Drawn&, const Drawn&) = default;
};

// 'a': origin 1, advance 10; 'b': origin -2, advance 8; 'w': origin 0, advance 12.
// Vertical offsets 5, 3, 4. Anything else has no glyph.
struct Walk {
    std::map<char32_t, WalkGlyph> glyphs{{U'a', {1, 5, 10}}, {U'b', {-2, 3, 8}}, {U'w', {0, 4, 12}}};
    std::vector<Drawn> drawn;

    RectF operator()(const std::wstring& text, double x = 100, double y = 50, std::int32_t line = 30,
                     std::int32_t tab = 80) {
        drawn.clear();
        auto lookup = [&](char32_t c) -> std::optional<WalkGlyph> {
            auto it = glyphs.find(c);
            if (it == glyphs.end()) {
                return std::nullopt;
            }
            return it->second;
        };
        auto visit = [&](char32_t c, const WalkGlyph&, double gx, double gy) { drawn.push_back({c, gx, gy}); };
        return orb::WalkText(text, x, y, line, tab, lookup, visit);
    }
};

TEST(TextWalk, FirstGlyphOfALineStartsItsInkAtTheLeftEdge) {
    Walk walk;
    const RectF r = walk(L"ab");
    // 'a' at the line start: pen 100 − 1 = 99, drawn at 100, pen 109; 'b' drawn at 107.
    EXPECT_EQ(walk.drawn, (std::vector<Drawn>{{U'a', 100, 55}, {U'b', 107, 53}}));
    EXPECT_EQ(r, (RectF{100, 50, 17, 30}));
}

TEST(TextWalk, NewlineStartsTheNextLineOneLineHeightDown) {
    Walk walk;
    const RectF r = walk(L"w\nab");
    EXPECT_EQ(walk.drawn, (std::vector<Drawn>{{U'w', 100, 54}, {U'a', 100, 85}, {U'b', 107, 83}}));
    // Widest line "ab" (17); two lines.
    EXPECT_EQ(r, (RectF{100, 50, 17, 60}));
    EXPECT_EQ(walk(L"a\n").h, 60);
    EXPECT_EQ(walk(L"\n\n").h, 90);
    EXPECT_EQ(walk(L"\n\n").w, 0);
}

TEST(TextWalk, TabGoesToTheNextMultipleOfEightSpacesFromTheLeftEdge) {
    Walk walk;
    // Pen after 'a' is 109 (9 from the edge): next stop 80 from the edge.
    walk(L"a\tw");
    EXPECT_EQ(walk.drawn.back(), (Drawn{U'w', 180, 54}));
    // A tab at the line start moves a whole stop; a tab exactly on a stop moves to the next.
    walk(L"\tw\tw");
    EXPECT_EQ(walk.drawn, (std::vector<Drawn>{{U'w', 180, 54}, {U'w', 260, 54}}));
    const RectF r = walk(L"a\t");
    EXPECT_EQ(r.w, 80);
    // Stops are counted from the text's x on every line.
    walk(L"w\n\tw", 7);
    EXPECT_EQ(walk.drawn.back(), (Drawn{U'w', 87, 84}));
}

TEST(TextWalk, OtherControlCharactersTakeNoRoom) {
    Walk walk;
    const RectF plain = walk(L"ab");
    const auto plainDrawn = walk.drawn;
    const RectF withControls = walk(L"a\x01\r\x7f\x9f"
                                    L"b");
    EXPECT_EQ(walk.drawn, plainDrawn);
    EXPECT_EQ(withControls, plain);
}

TEST(TextWalk, MissingGlyphEndsTheWalkEarly) {
    Walk walk;
    const RectF r = walk(L"ab?w");
    EXPECT_EQ(walk.drawn.size(), 2u);
    EXPECT_EQ(r.w, 17);
}

TEST(TextWalk, EmptyTextIsOneEmptyLine) {
    Walk walk;
    EXPECT_EQ(walk(L""), (RectF{100, 50, 0, 30}));
    EXPECT_TRUE(walk.drawn.empty());
}

TEST(TextWalk, LineHeightIsTheIntegerPartOfHeightTimesSpacing) {
    EXPECT_EQ(orb::LineHeight(30, 1.0), 30);
    EXPECT_EQ(orb::LineHeight(30, 1.5), 45);
    EXPECT_EQ(orb::LineHeight(30, 0.99), 29);
    EXPECT_EQ(orb::LineHeight(31, 0.5), 15);
    EXPECT_EQ(orb::LineHeight(30, 0.0), 0);
    EXPECT_EQ(orb::LineHeight(30, 1e300), 0);
    EXPECT_EQ(orb::LineHeight(30, std::numeric_limits<double>::quiet_NaN()), 0);
}

TEST(TextWalk, ControlCharacterClassification) {
    for (char32_t c : {U'\0', U'\t', U'\n', U'\x1f', U'\x7f', U'\x80', U'\x9f'}) {
        EXPECT_TRUE(orb::IsControlCharacter(c)) << static_cast<unsigned>(c);
    }
    for (char32_t c : {U' ', U'a', U'\xa0', U'あ', U'\U0001F600'}) {
        EXPECT_FALSE(orb::IsControlCharacter(c)) << static_cast<unsigned>(c);
    }
}

} // namespace
