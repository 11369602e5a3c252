// Painting, pen size and zoom, seen on the screen.

#include <gtest/gtest.h>

#include <algorithm>

#include "TesselSession.hpp"

namespace tessel_e2e {
namespace {

TEST(Painting, AClickPaintsOneDotOfThePenSizeAtTheCursor) {
    TesselSession tessel;
    ASSERT_TRUE(tessel.ready()) << tessel.output();
    EXPECT_EQ(tessel.grabCanvas(), ExpectedCanvas({}));

    tessel.click(tessel.atCanvas(20, 30));
    tessel.tap("Right", 6); // pen size 7
    tessel.click(tessel.atCanvas(70, 40));
    tessel.tap("Right", 5); // pen size 12
    tessel.click(tessel.atCanvas(100, 100));

    const Picture expected =
        ExpectedCanvas({LineOp(20, 30, 20, 30, 1), LineOp(70, 40, 70, 40, 7), LineOp(100, 100, 100, 100, 12)});
    const Picture shown = tessel.grabCanvas();
    EXPECT_EQ(shown, expected) << DescribeDifference(shown, expected);
}

TEST(Painting, QuickClicksAndADoubleClickEachPaintOneDot) {
    TesselSession tessel;
    ASSERT_TRUE(tessel.ready()) << tessel.output();
    tessel.tap("Right", 4); // pen size 5
    // Press and release back to back, as a touchpad tap sends them: often within one frame.
    tessel.quickClick(tessel.atCanvas(15, 15));
    tessel.quickClick(tessel.atCanvas(60, 30));
    tessel.quickClick(tessel.atCanvas(110, 70));
    tessel.quickClick(tessel.atCanvas(30, 100), 2);
    const Picture expected = ExpectedCanvas({LineOp(15, 15, 15, 15, 5), LineOp(60, 30, 60, 30, 5),
                                             LineOp(110, 70, 110, 70, 5), LineOp(30, 100, 30, 100, 5)});
    const Picture shown = tessel.grabCanvas();
    EXPECT_EQ(shown, expected) << DescribeDifference(shown, expected);
}

TEST(Painting, AFastDragGivesAConnectedLine) {
    TesselSession tessel;
    ASSERT_TRUE(tessel.ready()) << tessel.output();
    tessel.tap("Right", 2); // pen size 3
    // Jumps of up to 90 pixels between two frames.
    tessel.drag(
        {tessel.atCanvas(10, 10), tessel.atCanvas(100, 20), tessel.atCanvas(40, 110), tessel.atCanvas(120, 120)});
    const Picture expected =
        ExpectedCanvas({LineOp(10, 10, 100, 20, 3), LineOp(100, 20, 40, 110, 3), LineOp(40, 110, 120, 120, 3)});
    const Picture shown = tessel.grabCanvas();
    EXPECT_EQ(shown, expected) << DescribeDifference(shown, expected);
}

TEST(Painting, PenSizeStopsAtOneAndAHundred) {
    TesselSession tessel;
    ASSERT_TRUE(tessel.ready()) << tessel.output();
    tessel.tap("Left", 3);
    tessel.click(tessel.atCanvas(10, 12));
    tessel.tap("Right", 103);
    tessel.click(tessel.atCanvas(70, 64));
    const Picture expected = ExpectedCanvas({LineOp(10, 12, 10, 12, 1), LineOp(70, 64, 70, 64, 100)});
    const Picture shown = tessel.grabCanvas();
    EXPECT_EQ(shown, expected) << DescribeDifference(shown, expected);
}

// At every zoom the painted canvas pixel is the one under the cursor: client x maps to
// trunc((x - left) / zoom), where left = centre - trunc(128 * zoom) / 2.
TEST(Painting, ZoomStopsAtItsLimitsAndKeepsHittingThePixelUnderTheCursor) {
    TesselSession tessel;
    ASSERT_TRUE(tessel.ready()) << tessel.output();
    const ClientPoint c = tessel.windowCentre();

    tessel.tap("Up", 3); // 2.5: displayed 320, left = centre - 160
    tessel.click({c.x + 33, c.y - 41}); // canvas (193 / 2.5, 119 / 2.5) = (77, 47)

    tessel.tap("Down", 6); // 1.0, then 0.5 and two presses that change nothing
    {
        // 64 × 64 on the screen, centred, grey around it.
        const Picture shown = tessel.grab(c.x - 33, c.y - 33, 66, 66);
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.at(0, 0), 0x808080FFu);
        EXPECT_EQ(shown.at(1, 1), 0xFFFFFFFFu);
        EXPECT_EQ(shown.at(64, 64), 0xFFFFFFFFu);
        EXPECT_EQ(shown.at(65, 65), 0x808080FFu);
    }
    tessel.click({c.x - 20, c.y + 10}); // canvas (12 / 0.5, 42 / 0.5) = (24, 84)

    tessel.tap("Up", 42); // 20.0 after 39 presses; three more change nothing
    {
        // 2560 × 2560: the canvas covers the whole window.
        const auto colours = tessel.coloursIn(0, 0, 2 * c.x, 2 * c.y);
        EXPECT_EQ(std::count(colours.begin(), colours.end(), 0x808080FFu), 0);
    }
    const ClientPoint last{c.x + 7, c.y - 3}; // canvas (1287 / 20, 1277 / 20) = (64, 63)
    tessel.click(last);
    {
        // The painted pixel is the 20 × 20 square under the cursor: (left + 64 * 20, top + 63 * 20).
        const int left = c.x - 1280 + 64 * 20;
        const int top = c.y - 1280 + 63 * 20;
        const Picture square = tessel.grab(left - 1, top - 1, 22, 22);
        ASSERT_FALSE(square.empty());
        EXPECT_EQ(square.at(1, 1), 0x000000FFu);
        EXPECT_EQ(square.at(20, 20), 0x000000FFu);
        EXPECT_EQ(square.at(0, 0), 0xFFFFFFFFu);
        EXPECT_EQ(square.at(21, 21), 0xFFFFFFFFu);
    }

    const fs::path saved = tessel.folder() / "zoom.bmp";
    ASSERT_TRUE(tessel.saveAs(saved));
    const Picture expected =
        ExpectedCanvas({LineOp(77, 47, 77, 47, 1), LineOp(24, 84, 24, 84, 1), LineOp(64, 63, 64, 63, 1)});
    const Picture decoded = Decode(saved);
    EXPECT_EQ(decoded, expected) << DescribeDifference(decoded, expected);
}

} // namespace
} // namespace tessel_e2e
