// Zooming around the cursor, the fit of an opened picture and the screen edges of magnified pixels.

#include "CanvasView.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using tessel::CanvasView;

// Each case zooms by some steps in or out at once and compares the canvas position under the
// cursor before and after.
TEST(ZoomAround, ThePixelUnderTheCursorStaysUnderIt) {
    struct Case {
        int width, height;
        double zoom;
        int in, out;
        orb::Point centre;
        orb::Point cursor;
    };
    // The cases take in odd sizes, a one-pixel picture, a cursor in the last corner (383, 303) of
    // a 128 × 128 picture, and zooms that run into the upper limit.
    const Case cases[] = {
        {128, 128, 1.0, 1, 0, {320, 240}, {300, 200}},   {128, 128, 1.0, 1, 0, {320, 240}, {383, 303}},
        {128, 128, 1.5, 0, 1, {320, 240}, {257, 177}},   {128, 128, 4.0, 5, 0, {320, 240}, {100, 100}},
        {1024, 1024, 1.0, 3, 0, {320, 240}, {10, 470}},  {1024, 1024, 2.5, 0, 3, {320, 240}, {639, 0}},
        {300, 200, 2.0, 1, 0, {320, 240}, {33, 439}},    {7, 5, 19.5, 1, 0, {320, 240}, {330, 245}},
        {7, 5, 20.0, 0, 38, {320, 240}, {330, 245}},     {1, 1, 3.0, 1, 0, {50, 50}, {51, 49}},
        {333, 77, 1.5, 2, 0, {100, 900}, {20, 860}},     {128, 128, 20.0, 1, 0, {320, 240}, {327, 237}},
    };
    for (const Case& c : cases) {
        CanvasView view;
        view.centre = c.centre;
        view.zoom = c.zoom;
        view.setCanvasSize(c.width, c.height);
        const std::string which = std::to_string(c.width) + "x" + std::to_string(c.height) + " at zoom " +
            std::to_string(c.zoom) + " +" + std::to_string(c.in) + "-" + std::to_string(c.out) + " around (" +
            std::to_string(c.cursor.x) + "," + std::to_string(c.cursor.y) + ")";
        // A precondition of the case: with the cursor outside the picture there would be no pixel
        // to keep under it.
        ASSERT_TRUE(tessel::Contains(view.canvasRect(), c.cursor)) << which;
        const orb::Vec2 before = view.toCanvas(c.cursor);
        view.zoomAround(c.cursor, c.in, c.out);
        // Each step is worth 0.5 and the result is held between 0.5 and 20: five steps in from 4
        // give 6.5, and one step in from 20 stays at 20.
        EXPECT_DOUBLE_EQ(view.zoom, std::clamp(c.zoom + 0.5 * (c.in - c.out), 0.5, 20.0)) << which;
        EXPECT_EQ(view.toCanvas(c.cursor), before) << which;
        EXPECT_TRUE(tessel::Contains(view.canvasRect(), c.cursor)) << which;
    }
}

// Where the zoom does not change (at its limits), nothing moves.
TEST(ZoomAround, AtTheLimitsTheViewStaysPut) {
    for (const double zoom : {0.5, 20.0}) {
        CanvasView view;
        view.centre = {320, 240};
        view.zoom = zoom;
        view.changeZoom(0, 0);
        const orb::Rect before = view.canvasRect();
        // Asks for one step beyond the limit the view is already at: in at 20, out at 0.5. The
        // cursor is off the centre, so a view that moved in spite of the unchanged zoom would show
        // up.
        view.zoomAround({330, 250}, zoom == 20.0 ? 1 : 0, zoom == 0.5 ? 1 : 0);
        EXPECT_EQ(view.canvasRect(), before) << zoom;
    }
}

// Every step in from 1 to 20 (and two more that change nothing) and back out to 1: the pixel
// under the cursor stays throughout.
TEST(ZoomAround, AllTheWayInAndOutKeepsThePixel) {
    CanvasView view;
    view.centre = {320, 240};
    view.setCanvasSize(128, 128);
    const orb::Point cursor{301, 222};
    const orb::Vec2 start = view.toCanvas(cursor);
    for (int step = 0; step < 40; ++step) {
        view.zoomAround(cursor, 1, 0);
        EXPECT_EQ(view.toCanvas(cursor), start) << "in to " << view.zoom;
    }
    // The 19 between 20 and 1 take 38 half steps. The two steps spent at the limit must not be
    // remembered, or the zoom would not end at exactly 1.
    for (int step = 0; step < 38; ++step) {
        view.zoomAround(cursor, 0, 1);
        EXPECT_EQ(view.toCanvas(cursor), start) << "out to " << view.zoom;
    }
    EXPECT_DOUBLE_EQ(view.zoom, 1.0);
}

// The tighter side decides, rounded down to a half step: 128 × 128 in 640 × 440 allows 5 across
// and 3.4375 down, which gives 3.
TEST(FitZoom, TheLargestHalfStepThatFits) {
    struct Case {
        int width, height, areaWidth, areaHeight;
        double zoom;
    };
    // The zoom limits win over the fit. A single pixel would fit at 440 but stops at 20, and 1024
    // × 1024 would need about 0.43 but gets 0.5, so it sticks out. One column too many, 641 in
    // 640, already drops the zoom from 1 to 0.5, and an empty area also gives 0.5.
    const Case cases[] = {
        {128, 128, 640, 440, 3.0},   {300, 200, 640, 440, 2.0},  {64, 40, 640, 440, 10.0},
        {1, 1, 640, 440, 20.0},      {1024, 1024, 640, 440, 0.5}, {640, 440, 640, 440, 1.0},
        {641, 440, 640, 440, 0.5},   {256, 100, 640, 440, 2.5},  {100, 256, 640, 440, 1.5},
        {2000, 10, 640, 440, 0.5},   {33, 33, 0, 0, 0.5},        {200, 150, 1920, 1040, 6.5},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(tessel::FitZoom(c.width, c.height, c.areaWidth, c.areaHeight), c.zoom)
            << c.width << "x" << c.height << " in " << c.areaWidth << "x" << c.areaHeight;
    }
}

// The status line's height is taken off twice, 480 - 2 × 20 = 440, which keeps the area's centre
// at half the window's height.
TEST(ViewArea, BesideTheMarginAndClearOfTheStatusLineAboveAndBelow) {
    const tessel::ViewArea plain = tessel::ViewAreaOf(640, 480, 0, 20);
    EXPECT_EQ(plain.width, 640);
    EXPECT_EQ(plain.height, 440);
    EXPECT_EQ(plain.centre, tessel::WindowCentre(640, 480)) << "with no panel, the middle of the window, as D has it";
    const tessel::ViewArea besidePanel = tessel::ViewAreaOf(640, 480, 200, 20);
    EXPECT_EQ(besidePanel.width, 440);
    // The panel takes the left 200 columns and the remaining 440 are halved: 200 + 220 = 420.
    EXPECT_EQ(besidePanel.centre, (orb::Point{420, 240}));
    // The subtractions give 30 - 50 and 30 - 40 here; both sizes stop at 0 and do not go negative.
    const tessel::ViewArea tiny = tessel::ViewAreaOf(30, 30, 50, 20);
    EXPECT_EQ(tiny.width, 0);
    EXPECT_EQ(tiny.height, 0);
}

// The client column where each picture column starts is the first one that shows it.
TEST(CanvasView, ClientColumnsAreWherePicturePixelsStart) {
    for (const int width : {1, 5, 7, 128}) {
        // Multiples of 0.5 are exact in binary, so the loop does reach 6.0.
        for (double zoom = 0.5; zoom <= 6.0; zoom += 0.5) {
            CanvasView view;
            view.centre = {300, 200};
            view.zoom = zoom;
            view.setCanvasSize(width, 9);
            const orb::Rect rect = view.canvasRect();
            EXPECT_EQ(view.clientColumn(0), rect.x);
            // The column one past the last picture column is a valid argument and gives the right
            // edge of the picture; the check of shown + 1 below depends on it.
            EXPECT_EQ(view.clientColumn(width), rect.x + rect.w);
            for (int x = rect.x; x < rect.x + rect.w; ++x) {
                const int shown = static_cast<int>(view.toCanvas({x, rect.y}).x);
                // x is at or after the start of its pixel and before the start of the next.
                EXPECT_LE(view.clientColumn(shown), x) << width << " at " << zoom;
                // At zoom 0.5, picture column 1 starts half a client column after column 0, so
                // where column 0 is shown its start has to be rounded up for this to hold.
                EXPECT_GT(view.clientColumn(shown + 1), x) << width << " at " << zoom;
            }
        }
    }
}

} // namespace
