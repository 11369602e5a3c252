// The size asked for a new picture, the zoom it starts at, and the fit beside the tool panel.

#include "CanvasView.hpp"
#include "NewPictureSize.hpp"
#include "ViewOptions.hpp"

#include <gtest/gtest.h>

namespace {

TEST(NewPictureSize, EachSideIsClampedToOneTo1024) {
    struct Case {
        std::int32_t width, height, expectedWidth, expectedHeight;
    };
    const Case cases[] = {{64, 48, 64, 48},     {0, 0, 1, 1},           {-5, 2000, 1, 1024},
                          {1, 1024, 1, 1024},   {1025, 1023, 1024, 1023}, {INT32_MIN, INT32_MAX, 1, 1024}};
    for (const Case& c : cases) {
        tessel::NewPictureSize size;
        size.set(c.width, c.height);
        EXPECT_EQ(size.width, c.expectedWidth) << c.width;
        EXPECT_EQ(size.height, c.expectedHeight) << c.height;
    }
    EXPECT_EQ(tessel::NewPictureSize{}.width, 128);
    EXPECT_EQ(tessel::NewPictureSize{}.height, 128);
}

TEST(NewPictureSize, StartsAtZoomOneUnlessItDoesNotFit) {
    struct Case {
        std::int32_t width, height, areaWidth, areaHeight;
        double zoom;
    };
    const Case cases[] = {
        {128, 128, 418, 440, 1.0},  // fits: not magnified to fill the area
        {418, 440, 418, 440, 1.0},  // exactly
        {419, 440, 418, 440, 0.5},  // one column too wide
        {5, 1020, 418, 440, 0.5},   // far too high: the smallest zoom
        {1024, 700, 1900, 1000, 1.0},
        {1024, 1024, 700, 1000, 0.5},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tessel::NewPictureZoom(c.width, c.height, c.areaWidth, c.areaHeight), c.zoom)
            << c.width << "x" << c.height << " in " << c.areaWidth << "x" << c.areaHeight;
    }
}

// The fit of an opened picture (Ctrl+0) leaves the panel's width out while it is shown.
TEST(ToolPanelMargin, TheFitUsesTheAreaBesideTheShownPanel) {
    tessel::ViewOptions options;
    EXPECT_EQ(options.leftMargin(), 0) << "no panel laid out yet";
    options.setPanelWidth(222);
    EXPECT_EQ(options.leftMargin(), 222);
    // 300 × 200 in a 640 × 480 window: 2 wide beside the panel (418 / 300), 3 without it.
    tessel::ViewArea area = tessel::ViewAreaOf(640, 480, options.leftMargin(), 20);
    EXPECT_EQ(area.width, 418);
    EXPECT_EQ(area.centre.x, 222 + 209);
    EXPECT_EQ(tessel::FitZoom(300, 200, area.width, area.height), 1.0);
    options.togglePanel();
    EXPECT_EQ(options.leftMargin(), 0) << "hidden";
    area = tessel::ViewAreaOf(640, 480, options.leftMargin(), 20);
    EXPECT_EQ(tessel::FitZoom(300, 200, area.width, area.height), 2.0);
    EXPECT_EQ(area.centre.x, 320);
    options.togglePanel();
    EXPECT_EQ(options.leftMargin(), 222) << "shown again at the width it had";
    options.setPanelWidth(-3);
    EXPECT_EQ(options.leftMargin(), 0);
}

} // namespace
