#include "CanvasView.hpp"
#include "SaveFlow.hpp"

#include <gtest/gtest.h>

namespace {

using tessel::CanvasView;

TEST(CanvasView, ZoomStepsAndLimits) {
    struct Case {
        double start;
        int in, out;
        double zoom;
        int displayed;
    };
    const Case cases[] = {
        {1.0, 1, 0, 1.5, 192},    {1.0, 0, 1, 0.5, 64},  {0.5, 0, 1, 0.5, 64},
        {20.0, 1, 0, 20.0, 2560}, {1.0, 1, 1, 1.0, 128}, {2.5, 0, 0, 2.5, 320},
    };
    for (const Case& c : cases) {
        CanvasView view;
        view.zoom = c.start;
        view.changeZoom(c.in, c.out);
        EXPECT_DOUBLE_EQ(view.zoom, c.zoom) << c.start;
        EXPECT_EQ(view.displayedWidth, c.displayed) << c.start;
        EXPECT_EQ(view.displayedHeight, c.displayed) << c.start;
    }
}

TEST(CanvasView, PenSizeStopsAtOneAndAHundred) {
    CanvasView view;
    view.changePen(1, 0);
    EXPECT_EQ(view.penSize, 1);
    view.penSize = 100;
    view.changePen(0, 1);
    EXPECT_EQ(view.penSize, 100);
    view.changePen(0, 1);
    view.changePen(1, 0);
    EXPECT_EQ(view.penSize, 99);
}

TEST(CanvasView, RectangleAndMappingIntoCanvasPixels) {
    CanvasView view;
    view.centre = {320, 240};
    view.changeZoom(0, 0);
    EXPECT_EQ(view.canvasRect(), (orb::Rect{256, 176, 128, 128}));
    EXPECT_EQ(view.toCanvas({256, 176}), (orb::Vec2{0.0, 0.0}));

    view.zoom = 2.5;
    view.changeZoom(0, 0); // displayed 320 × 320
    EXPECT_EQ(view.canvasRect(), (orb::Rect{160, 80, 320, 320}));
    const orb::Vec2 p = view.toCanvas({160 + 26, 80 + 5});
    EXPECT_DOUBLE_EQ(p.x, 26 / 2.5);
    EXPECT_DOUBLE_EQ(p.y, 5 / 2.5);
}

TEST(CanvasView, AnOpenedPictureIsShownAtItsOwnSizeAroundTheSameCentre) {
    CanvasView view;
    view.centre = {320, 240};
    view.zoom = 1.5;
    view.setCanvasSize(301, 200);
    EXPECT_EQ(view.displayedWidth, 451) << "301 × 1.5, truncated";
    EXPECT_EQ(view.displayedHeight, 300);
    EXPECT_EQ(view.canvasRect(), (orb::Rect{320 - 225, 240 - 150, 451, 300}));
    EXPECT_EQ(view.toCanvas({320 - 225 + 3, 240 - 150 + 3}), (orb::Vec2{2.0, 2.0}));
    view.changeZoom(1, 0);
    EXPECT_EQ(view.displayedWidth, 602);
    EXPECT_EQ(view.displayedHeight, 400);
    view.setCanvasSize(1, 1024);
    EXPECT_EQ(view.displayedWidth, 2);
    EXPECT_EQ(view.displayedHeight, 2048);
}

TEST(CanvasView, ContainsExcludesTheRightAndBottomEdges) {
    const orb::Rect r{10, 20, 5, 5};
    EXPECT_TRUE(tessel::Contains(r, {10, 20}));
    EXPECT_TRUE(tessel::Contains(r, {14, 24}));
    EXPECT_FALSE(tessel::Contains(r, {15, 22}));
    EXPECT_FALSE(tessel::Contains(r, {12, 25}));
    EXPECT_FALSE(tessel::Contains(r, {9, 22}));
}

TEST(CanvasView, WindowCentreIsHalfTheClientSize) { EXPECT_EQ(tessel::WindowCentre(641, 481), (orb::Point{320, 240})); }

TEST(SaveFlow, ElevenFiltersWithPngFirst) {
    const auto filters = tessel::SaveFilters();
    ASSERT_EQ(filters.size(), 11u);
    const std::wstring descriptions[] = {
        L"PNG (*.png)",         L"BMP (*.bmp)", L"JPEG (*.jpg;*.jpeg)",  L"GIF (*.gif)",
        L"TGA (*.tga)",         L"DDS (*.dds)", L"WebP (*.webp)",        L"JPEG2000 (*.jp2)",
        L"TIFF (*.tif;*.tiff)", L"PPM (*.ppm)", L"すべての画像ファイル",
    };
    for (std::size_t i = 0; i < filters.size(); ++i) {
        EXPECT_EQ(filters[i].description, descriptions[i]) << i;
    }
    EXPECT_EQ(filters[10].pattern, L"*.bmp;*.png;*.jpg;*.jpeg;*.gif;*.tga;*.dds;*.webp;*.jp2;*.tif;*.tiff;*.ppm");
}

} // namespace
