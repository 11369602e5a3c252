// The tools' changes to a picture: the fill against pictures drawn out by hand, the segment's
// changed rectangle against what the pen really painted, the eraser's footprint and outline.

#include "CanvasEdits.hpp"
#include "PenFootprint.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using orb::Color;
using orb::Image;

// Each letter must stand for a distinct colour, because ToRows looks a pixel up by its colour. The
// pairs '.' and 'h', and 't' and 'w', are close on purpose: the first differs only in alpha, the
// second only in red, green and blue under an alpha of zero.
const std::map<char, Color> kColours = {
    {'.', Color(255, 255, 255, 255)}, {'#', Color(0, 0, 0, 255)},       {'r', Color(255, 0, 0, 255)},
    {'t', Color(0, 0, 0, 0)},         {'h', Color(255, 255, 255, 128)}, {'w', Color(255, 255, 255, 0)},
};

// The first row sets the width, so there must be at least one row and none may be longer than the
// first. A letter absent from kColours makes at() throw.
Image FromRows(const std::vector<std::string>& rows) {
    Image image(static_cast<std::uint32_t>(rows[0].size()), static_cast<std::uint32_t>(rows.size()));
    for (std::size_t y = 0; y < rows.size(); ++y) {
        for (std::size_t x = 0; x < rows[y].size(); ++x) {
            image[y][x] = kColours.at(rows[y][x]);
        }
    }
    return image;
}

// The inverse of FromRows. A pixel whose colour has no letter stays '?', so an unexpected blend
// fails the comparison instead of passing as a neighbour.
std::vector<std::string> ToRows(const Image& image) {
    std::vector<std::string> rows(image.height(), std::string(image.width(), '?'));
    for (std::uint32_t y = 0; y < image.height(); ++y) {
        for (std::uint32_t x = 0; x < image.width(); ++x) {
            for (const auto& [letter, colour] : kColours) {
                if (image[y][x] == colour) {
                    rows[y][x] = letter;
                }
            }
        }
    }
    return rows;
}

// Each case is drawn before and after the fill, so a failure prints both pictures as rows of
// letters.
TEST(FloodFill, TheFourConnectedRegionOfTheExactColour) {
    struct Case {
        const char* name;
        std::vector<std::string> before;
        orb::Point at;
        char colour;
        std::vector<std::string> after;
        // The bounding box of the repainted pixels as x, y, width, height; all zeros when nothing
        // changed.
        orb::Rect changed;
    };
    // In the first case the fill reaches (0,0), (1,0) and (0,1). The white pixel (2,1) touches
    // (1,0) only at a corner and stays, so columns 0 to 1 and rows 0 to 1 give {0, 0, 2, 2}.
    const Case cases[] = {
        {"a region closed by a diagonal wall: the diagonal neighbours stay",
         {"..#..",
          ".#...",
          "#....",
          "....."},
         {0, 0}, 'r',
         {"rr#..",
          "r#...",
          "#....",
          "....."},
         {0, 0, 2, 2}},
        {"the other side of the same wall",
         {"..#..",
          ".#...",
          "#....",
          "....."},
         {4, 3}, 'r',
         {"..#rr",
          ".#rrr",
          "#rrrr",
          "rrrrr"},
         {0, 0, 5, 4}},
        {"a U shape is filled round its bend",
         {".#.#.",
          ".#.#.",
          ".###.",
          "....."},
         {0, 0}, 'r',
         {"r#.#r",
          "r#.#r",
          "r###r",
          "rrrrr"},
         {0, 0, 5, 4}},
        {"alpha counts: half-transparent white is not white",
         {"..h..",
          "..h..",
          "hhh..",
          "....."},
         {0, 0}, '#',
         {"##h..",
          "##h..",
          "hhh..",
          "....."},
         {0, 0, 2, 2}},
        {"transparent black and transparent white are different colours",
         {"ttww",
          "twwt"},
         {0, 0}, 'r',
         {"rrww",
          "rwwt"},
         {0, 0, 2, 2}},
        {"filling with the colour already there changes nothing",
         {"..#",
          "..#"},
         {0, 0}, '.',
         {"..#",
          "..#"},
         {0, 0, 0, 0}},
        {"outside the picture changes nothing",
         {"..",
          ".."},
         {2, 0}, 'r',
         {"..",
          ".."},
         {0, 0, 0, 0}},
        {"a single pixel",
         {".#.",
          "#.#",
          ".#."},
         {1, 1}, 'r',
         {".#.",
          "#r#",
          ".#."},
         {1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        Image picture = FromRows(c.before);
        const orb::Rect changed = tessel::FloodFill(picture, c.at, kColours.at(c.colour));
        EXPECT_EQ(ToRows(picture), c.after) << c.name;
        EXPECT_EQ(changed, c.changed) << c.name;
    }
}

TEST(FloodFill, ASpiralAcrossAWholeLargePicture) {
    // A one-pixel black spiral wall on 1024 × 1024: the white corridor is one region, long
    // enough to need many seeds.
    Image picture(1024, 1024, Color(255, 255, 255, 255));
    for (int ring = 0; ring < 256; ring += 2) {
        // Walls lie four pixels apart (lo is 0, 4, 8 up to 508), which leaves white corridors
        // three pixels wide between neighbouring rings.
        const int lo = ring * 2, hi = 1023 - ring * 2;
        for (int i = lo; i <= hi; ++i) {
            picture[lo][i] = Color(0, 0, 0, 255);
            picture[hi][i] = Color(0, 0, 0, 255);
            picture[i][hi] = Color(0, 0, 0, 255);
            // Column lo stays white in rows lo + 1 and lo + 2. That gap joins the corridor inside
            // this ring to the one outside it; without it every ring would close off a region of
            // its own.
            if (i > lo + 2) {
                picture[i][lo] = Color(0, 0, 0, 255);
            }
        }
    }
    // Counted before the fill, since the fill overwrites the white pixels the count is compared
    // with.
    std::size_t white = 0;
    for (const Color& c : picture) {
        white += c == Color(255, 255, 255, 255) ? 1 : 0;
    }
    const orb::Rect changed = tessel::FloodFill(picture, {1, 1}, Color(255, 0, 0, 255));
    std::size_t red = 0;
    for (const Color& c : picture) {
        red += c == Color(255, 0, 0, 255) ? 1 : 0;
    }
    EXPECT_EQ(red, white) << "the gaps in the walls join every corridor into one region";
    // Rows 1 and 2 of column 0 are the outer gap, so x starts at 0, while the other three outer
    // walls are unbroken. Columns 0 to 1022 and rows 1 to 1022 give 1023 by 1022.
    EXPECT_EQ(changed, (orb::Rect{0, 1, 1023, 1022})) << "the gap in the outer wall reaches the left edge";
}

// Every pixel the pen changed lies inside the rectangle the segment reports, for thin and wide
// pens, segments of every direction and segments reaching past the picture's edges.
TEST(PaintSegment, TheReportedRectangleHoldsEveryChangedPixel) {
    struct Case {
        double x0, y0, x1, y1;
        int size;
    };
    // Single dabs come first, then slanted strokes in both directions, ends beyond the edges and
    // fractional ends. The segment from (-200, -200) to (-100, -100) misses the 64 × 64 picture
    // altogether.
    const Case cases[] = {
        {10, 10, 10, 10, 1},  {10, 10, 10, 10, 2},   {10, 10, 10, 10, 3},  {20, 20, 20, 20, 100},
        {5, 40, 60, 3, 7},    {60, 3, 5, 40, 8},     {0, 0, 63, 63, 1},    {-30, 10, 90, 50, 15},
        {32, -10, 32, 80, 4}, {63.9, 0.2, 0.7, 63.5, 9}, {-200, -200, -100, -100, 5}, {33, 33, 34, 34, 99},
    };
    for (const Case& c : cases) {
        Image picture(64, 64, Color(255, 255, 255, 255));
        const orb::Rect rect = tessel::PaintSegment(picture, {c.x0, c.y0}, {c.x1, c.y1}, c.size, Color(0, 0, 0, 255));
        // Misses are counted rather than asserted pixel by pixel, so a wrong rectangle gives one
        // failure per case.
        int outside = 0, painted = 0;
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                if (picture[y][x] == Color(0, 0, 0, 255)) {
                    ++painted;
                    // The right and bottom edges are exclusive: x = 5 with w = 3 holds columns 5,
                    // 6 and 7.
                    const bool in = x >= rect.x && x < rect.x + rect.w && y >= rect.y && y < rect.y + rect.h;
                    outside += in ? 0 : 1;
                }
            }
        }
        const std::string which = std::to_string(c.x0) + "," + std::to_string(c.y0) + " to " + std::to_string(c.x1) +
            "," + std::to_string(c.y1) + " size " + std::to_string(c.size);
        // Containment is checked one way only: a rectangle larger than the stroke still passes,
        // one that is too small does not.
        EXPECT_EQ(outside, 0) << which;
        // The rectangle must also be clipped to the picture, even when the segment runs past it.
        EXPECT_GE(rect.x, 0) << which;
        EXPECT_GE(rect.y, 0) << which;
        EXPECT_LE(rect.x + rect.w, 64) << which;
        EXPECT_LE(rect.y + rect.h, 64) << which;
        if (painted == 0) {
            EXPECT_TRUE(rect.w == 0 || rect.h == 0) << which << ": nothing painted, yet a rectangle";
        }
    }
}

// Erasing is painting with the transparent colour, so both go through PaintSegment. The comparison
// works both ways: a pixel erased outside the pen's shape fails just like one left standing inside
// it.
TEST(PaintSegment, TheEraserLeavesTransparentPixelsWhereThePenWouldPaint) {
    for (const int size : {1, 2, 3, 5, 10, 31}) {
        // The green start colour differs from the pen's white, so an untouched pixel is not taken
        // for a painted one.
        Image erased(40, 40, Color(10, 200, 30, 255));
        Image painted = erased;
        tessel::PaintSegment(erased, {20, 20}, {20, 20}, size, tessel::Transparent);
        tessel::PaintSegment(painted, {20, 20}, {20, 20}, size, Color(255, 255, 255, 255));
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 40; ++x) {
                const bool wasPainted = painted[y][x] == Color(255, 255, 255, 255);
                EXPECT_EQ(erased[y][x] == tessel::Transparent, wasPainted) << "size " << size << " at " << x << "," << y;
            }
        }
    }
}

// The footprint is exactly what one dab of that size paints at the centre pixel, and its
// outline runs along every side between a covered and an uncovered pixel once.
TEST(PenFootprint, CoversWhatADabPaintsAndItsOutlineClosesRoundIt) {
    for (const int size : {1, 2, 3, 4, 7, 12, 25, 100}) {
        const tessel::PenFootprint footprint(size);
        // Leaves a margin of at least four pixels round the dab, so its whole outline and some
        // uncovered pixels are compared. Size 7 gives a reach of 7 and a 15 × 15 picture with its
        // centre at (7,7).
        const int reach = size / 2 + 4;
        Image dab(static_cast<std::uint32_t>(2 * reach + 1), static_cast<std::uint32_t>(2 * reach + 1),
                  Color(255, 255, 255, 255));
        tessel::PaintSegment(dab, {double(reach), double(reach)}, {double(reach), double(reach)}, size,
                             tessel::Transparent);
        int covered = 0;
        for (int dy = -reach; dy <= reach; ++dy) {
            for (int dx = -reach; dx <= reach; ++dx) {
                const bool erased = dab[dy + reach][dx + reach] == tessel::Transparent;
                // The footprint is asked by offset from the centre pixel, the picture by position,
                // hence the added reach.
                ASSERT_EQ(footprint.covers(dx, dy), erased) << "size " << size << " at " << dx << "," << dy;
                covered += erased ? 1 : 0;
            }
        }
        // Guards against a footprint and a dab that agree only because both are empty.
        EXPECT_GT(covered, 0) << size;

        // Unit sides between covered and uncovered pixels, counted from the mask, against the
        // outline's pieces; each piece lies on such sides only.
        int sides = 0;
        // Each step compares a pixel with its upper and left neighbours, so the loops go one past
        // reach to count the lower and right sides of the last row and column too.
        for (int dy = -reach; dy <= reach + 1; ++dy) {
            for (int dx = -reach; dx <= reach + 1; ++dx) {
                sides += footprint.covers(dx, dy - 1) != footprint.covers(dx, dy) ? 1 : 0;
                sides += footprint.covers(dx - 1, dy) != footprint.covers(dx, dy) ? 1 : 0;
            }
        }
        int outlined = 0;
        for (const tessel::PenFootprint::Edge& edge : footprint.edges()) {
            ASSERT_LT(edge.from, edge.to);
            for (int along = edge.from; along < edge.to; ++along) {
                const bool first = edge.horizontal ? footprint.covers(along, edge.line - 1)
                                                   : footprint.covers(edge.line - 1, along);
                const bool second =
                    edge.horizontal ? footprint.covers(along, edge.line) : footprint.covers(edge.line, along);
                EXPECT_NE(first, second) << "size " << size;
                // When the pixel after the line is covered, the outside lies before it, so
                // outsideFirst must equal the second value.
                EXPECT_EQ(second, edge.outsideFirst) << "size " << size << ": the outside is on the other side";
                ++outlined;
            }
        }
        // Every outlined unit was checked above to lie on a real side, so a side left out or drawn
        // twice shows up as a different total.
        EXPECT_EQ(outlined, sides) << "size " << size;
    }
    const tessel::PenFootprint one(1);
    // A pen of size 1 covers offset (0,0) alone, so the bounds are in offsets from the centre
    // pixel with an exclusive far edge.
    EXPECT_EQ(one.bounds(), (orb::Rect{0, 0, 1, 1}));
    EXPECT_EQ(one.edges().size(), 4u) << "a square of four sides";
    for (const tessel::PenFootprint::Edge& edge : one.edges()) {
        EXPECT_TRUE(edge.outerCornerAtFrom && edge.outerCornerAtTo) << "all four corners are outer corners";
    }
}

TEST(ColourAt, InsideThePictureOnly) {
    const Image picture = FromRows({".#", "rt"});
    EXPECT_EQ(tessel::ColourAt(picture, {1, 0}), Color(0, 0, 0, 255));
    // A fully transparent pixel inside the picture still yields a colour; an empty result is kept
    // for points outside, such as column 2 of this two-pixel-wide picture.
    EXPECT_EQ(tessel::ColourAt(picture, {1, 1}), Color(0, 0, 0, 0));
    EXPECT_EQ(tessel::ColourAt(picture, {2, 0}), std::nullopt);
    EXPECT_EQ(tessel::ColourAt(picture, {0, -1}), std::nullopt);
}

} // namespace
