/*
 * Checks the pure calculations behind the splash picture, the window position and the mouse tests,
 * using fixed numbers and no real display. The window cases build on each other: a panel is
 * derived from the screen and its usable area, and a window is then centred in what that panel
 * leaves free. The numbers are chosen to expose rounding, truncation and edge handling.
 */
#include "Orbel/Image.hpp"
#include "Platform/Sdl/DisplayPanel.hpp"
#include "Runtime/SplashBitmap.hpp"
#include "Window/CWindow.hpp"

#include <gtest/gtest.h>

namespace orb {
namespace {

TEST(SplashBitmap, PremultipliesInDoublePrecisionAndStoresBgra) {
    Image picture(3, 1);
    picture[0][0] = Color{85, 0, 0, 147}; // 85 * 147/255 = 48.99.. -> 48 (integer formula gives 49)
    picture[0][1] = Color{255, 0, 0, 128}; // -> blue 0, green 0, red 128, alpha 128
    picture[0][2] = Color{10, 200, 255, 255}; // opaque: unchanged
    const std::vector<std::uint8_t> bmp = PremultipliedBitmap(picture);
    // Four bytes per pixel in the order blue, green, red, alpha. The opaque third pixel (10, 200,
    // 255) therefore appears as 255, 200, 10, 255.
    const std::vector<std::uint8_t> expected = {0, 0, 48, 147, 0, 0, 128, 128, 255, 200, 10, 255};
    EXPECT_EQ(bmp, expected);
}

TEST(SplashBitmap, CentredOnTheScreen) {
    EXPECT_EQ(CentredSplashPosition(1920, 1080, 200, 100).x, 860);
    EXPECT_EQ(CentredSplashPosition(1920, 1080, 200, 100).y, 490);
    // Larger than the screen: negative, truncated toward zero.
    EXPECT_EQ(CentredSplashPosition(100, 100, 301, 103).x, -100);
    // (100 - 301) / 2 is -100.5 and gives -100; (100 - 103) / 2 is -1.5 and gives -1. Rounding
    // down would give -101 and -2.
    EXPECT_EQ(CentredSplashPosition(100, 100, 301, 103).y, -1);
}

TEST(WindowGeometry, TaskbarSideFromTheUsableArea) {
    struct Case {
        int ux, uy, uw, uh;
        // The last value is the side: 0 bottom, 1 left, 2 top, 3 right. A usable area equal to the
        // screen gives side 0 with height 0.
        platform::DisplayPanel bar;
    };
    const Case cases[] = {
        {0, 0, 1920, 1040, {0, 1040, 1920, 40, 0}}, // bottom panel
        {64, 0, 1856, 1080, {0, 0, 64, 1080, 1}}, // left
        {0, 30, 1920, 1050, {0, 0, 1920, 30, 2}}, // top
        {0, 0, 1800, 1080, {1800, 0, 120, 1080, 3}}, // right
        {0, 0, 1920, 1080, {0, 1080, 1920, 0, 0}}, // no panel
    };
    for (const Case& c : cases) {
        const platform::DisplayPanel bar = platform::PanelFromUsableArea(1920, 1080, c.ux, c.uy, c.uw, c.uh);
        EXPECT_EQ(bar.x, c.bar.x);
        EXPECT_EQ(bar.y, c.bar.y);
        EXPECT_EQ(bar.width, c.bar.width);
        EXPECT_EQ(bar.height, c.bar.height);
        EXPECT_EQ(bar.side, c.bar.side) << c.ux << "," << c.uy;
    }
}

TEST(WindowGeometry, CentringBesideThePanel) {
    WindowState s;
    s.screenWidth = 1920;
    s.screenHeight = 1080;
    s.windowWidth = 646;
    s.windowHeight = 509;
    s.taskbarSide = 0;
    s.taskbarWidth = 1920;
    s.taskbarHeight = 40;
    EXPECT_EQ(CenteredWindowPosition(s), (Point{637, 265})); // (1920-646)/2, (1040-509)/2
    s.taskbarSide = 1;
    s.taskbarWidth = 64;
    s.taskbarHeight = 1080;
    // The free area starts at x = 64 and is 1856 wide: (1856 - 646) / 2 = 605 is added to 64.
    // Vertically, (1080 - 509) / 2 = 285.5 is cut to 285.
    EXPECT_EQ(CenteredWindowPosition(s), (Point{64 + 605, 285}));
    s.taskbarSide = 2;
    s.taskbarWidth = 1920;
    s.taskbarHeight = 30;
    EXPECT_EQ(CenteredWindowPosition(s), (Point{637, 30 + 270}));
    s.taskbarSide = 3;
    s.taskbarWidth = 120;
    s.taskbarHeight = 1080;
    // A right panel only narrows the area, so no offset is added: (1800 - 646) / 2 = 577.
    EXPECT_EQ(CenteredWindowPosition(s), (Point{577, 285}));
    // A window larger than the free area is placed at 0.
    s.windowWidth = 4000;
    // Centring would give negative coordinates here, for example (1800 - 4000) / 2 = -1100.
    s.windowHeight = 3000;
    EXPECT_EQ(CenteredWindowPosition(s), (Point{0, 0}));
}

TEST(MouseTests, RectanglesAreHalfOpen) {
    // Without an engine the cursor reads (0, 0).
    EXPECT_TRUE((Rect{0, 0, 1, 1}).mouseOver());
    EXPECT_FALSE((Rect{-5, 0, 5, 1}).mouseOver()) << "x = left + width is outside";
    EXPECT_FALSE((Rect{0, -3, 1, 3}).mouseOver()) << "y = top + height is outside";
    // The right edge is -0.5 + 1.0 = 0.5, so the cursor at 0 is inside.
    EXPECT_TRUE((RectF{-0.5, -0.5, 1.0, 1.0}).mouseOver());
    EXPECT_FALSE((RectF{-1.0, 0.0, 1.0, 1.0}).mouseOver());
    EXPECT_FALSE((Rect{0, 0, 1, 1}).leftPressed());
}

} // namespace
} // namespace orb
