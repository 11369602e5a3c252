// Which textured rectangles the 2D batch sends as points, and how a point is laid out.

#include <gtest/gtest.h>

#include <cmath>

#include "Graphics/PointSprites.hpp"

namespace orb {
namespace {

// Runs rectangles, texture coordinates and expected results through the three functions behind
// point drawing. PointSide gives the side in pixels of a rectangle that can be sent as a point and
// 0 for one that cannot, TexelsFitSquare tells whether a texture range suits a square of that
// side, and WritePointSprite lays the accepted square out as vertices. The helper here fixes a 160
// by 120 target and defaults to a transform that changes nothing, so a case spells out just the
// setting it is about.
PointPlacement Placement(Transform2D transform = {}, float maxSide = 255.0f, bool pixelPerUnit = true) {
    return PointPlacement{maxSide, transform, Size{160, 120}, pixelPerUnit};
}

TEST(PointSide, OnlySquaresOfWholePixelsAtWholePixelsInsideTheTarget) {
    struct Case {
        const char* what;
        FloatRect rect;
        PointPlacement placement;
        float side;
    };
    // Position and bounds are judged after the transform: {-5, -5, -1, -1} moved by 5 becomes {0,
    // 0, 4, 4} and gives 4, while x from 150 to 154 moved by 10 ends at 164, past the width of
    // 160, and gives 0. Limits are inclusive, so an edge at exactly 160 or a side equal to the
    // largest point is accepted.
    const Case cases[] = {
        {"one pixel", {0, 0, 1, 1}, Placement(), 1},
        {"odd square", {10, 20, 13, 23}, Placement(), 3},
        {"even square", {10, 20, 14, 24}, Placement(), 4},
        {"touching the far corner", {150, 110, 160, 120}, Placement(), 10},
        {"the largest point", {0, 0, 100, 100}, Placement({}, 100.0f), 100},
        {"larger than the largest point", {0, 0, 101, 101}, Placement({}, 100.0f), 0},
        {"no points on the device", {0, 0, 4, 4}, Placement({}, 0.0f), 0},
        {"not square", {0, 0, 4, 5}, Placement(), 0},
        {"fraction of a pixel wide", {0, 0, 2.5f, 2.5f}, Placement(), 0},
        {"smaller than a pixel", {0, 0, 0.5f, 0.5f}, Placement(), 0},
        {"empty", {3, 3, 3, 3}, Placement(), 0},
        {"mirrored", {4, 4, 0, 0}, Placement(), 0},
        {"half pixel across", {0.5f, 0, 4.5f, 4}, Placement(), 0},
        {"quarter pixel down", {0, 0.25f, 4, 4.25f}, Placement(), 0},
        {"partly left of the target", {-1, 0, 3, 4}, Placement(), 0},
        {"partly above the target", {0, -2, 4, 2}, Placement(), 0},
        {"partly right of the target", {157, 0, 161, 4}, Placement(), 0},
        {"partly below the target", {0, 117, 4, 121}, Placement(), 0},
        {"moved by whole pixels", {0, 0, 4, 4}, Placement({1, 1, 5, 7}), 4},
        {"moved into the target", {-5, -5, -1, -1}, Placement({1, 1, 5, 5}), 4},
        {"moved out of the target", {150, 0, 154, 4}, Placement({1, 1, 10, 0}), 0},
        {"moved by half a pixel", {0, 0, 4, 4}, Placement({1, 1, 0.5, 0}), 0},
        {"scaled", {0, 0, 4, 4}, Placement({2, 2, 0, 0}), 0},
        {"flipped by the transform", {0, 0, 4, 4}, Placement({-1, 1, 8, 0}), 0},
        {"units are not pixels", {0, 0, 4, 4}, Placement({}, 255.0f, false), 0},
        {"not a number", {NAN, 0, 4, 4}, Placement(), 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PointSide(c.rect, c.placement), c.side) << c.what;
    }
}

TEST(TexelsFitSquare, EveryPixelCentreOnTheMiddleOfATexel) {
    struct Case {
        const char* what;
        FloatRect uv;
        Size size;
        float side;
        bool fits;
    };
    // What decides is how many whole pixels one texel covers on each axis. The range 0 to 0.5 of a
    // 2-texel texture is one texel over 3 pixels, which fits; 2 texels over 3 pixels is 1.5 pixels
    // each and does not. The axes may differ, as with 2 texels across and 4 down on a side of 4.
    // The range must also start on a texel edge: 0.1 of 8 texels is 0.8, so it is refused.
    const Case cases[] = {
        {"texel for pixel", {0, 0, 1, 1}, {4, 4}, 4, true},
        {"tile of an atlas", {0.25f, 0.5f, 0.375f, 0.625f}, {32, 32}, 4, true},
        {"tile of a texture not a power of two", {2.0f / 12, 3.0f / 10, 5.0f / 12, 6.0f / 10}, {12, 10}, 3, true},
        {"magnified three times", {0, 0, 0.5f, 0.5f}, {2, 2}, 3, true},
        {"magnified unevenly", {0, 0, 2.0f / 8, 4.0f / 8}, {8, 8}, 4, true},
        {"flipped across", {1, 0, 0, 1}, {4, 4}, 4, true},
        {"flipped down", {0, 1, 1, 0}, {4, 4}, 4, true},
        {"repeated beyond the texture", {1, 1, 2, 2}, {4, 4}, 4, true},
        {"shrunk", {0, 0, 1, 1}, {8, 8}, 4, false},
        {"a texel and a half a pixel", {0, 0, 1, 1}, {2, 2}, 3, false},
        {"off the texel corners", {0.1f, 0, 0.6f, 0.5f}, {8, 8}, 4, false},
        {"no texels", {0.5f, 0.5f, 0.5f, 0.5f}, {8, 8}, 4, false},
        {"no texture", {0, 0, 1, 1}, {0, 0}, 4, false},
        {"not a number", {NAN, 0, 1, 1}, {4, 4}, 4, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TexelsFitSquare(c.uv, c.size, c.side), c.fits) << c.what;
    }
}

TEST(WritePointSprite, CentreCornersAndSide) {
    Vertex2D out[PointSpriteVertices];
    WritePointSprite(out, FloatRect{10, 20, 13, 23}, FloatRect{0.25f, 0.5f, 0.75f, 1.0f}, Color(1, 2, 3, 4));
    // The first vertex carries the centre, (10 + 13) / 2 = 11.5 and (20 + 23) / 2 = 21.5, with the
    // first corner of the texture range.
    EXPECT_EQ(out[0].x, 11.5f);
    EXPECT_EQ(out[0].y, 21.5f);
    EXPECT_EQ(out[0].u, 0.25f);
    EXPECT_EQ(out[0].v, 0.5f);
    EXPECT_EQ(out[0].color, Color(1, 2, 3, 4));
    // The second vertex holds no position: x and y carry the opposite texture corner, and u
    // carries the side, 13 - 10 = 3.
    EXPECT_EQ(out[1].x, 0.75f);
    EXPECT_EQ(out[1].y, 1.0f);
    EXPECT_EQ(out[1].u, 3.0f);
    // First vertex and count must both come back unchanged from the single value PointRun makes.
    EXPECT_EQ(PointRunFirstVertex(PointRun(16382, 8191)), 16382u);
    EXPECT_EQ(PointRunCount(PointRun(16382, 8191)), 8191u);
}

} // namespace
} // namespace orb
