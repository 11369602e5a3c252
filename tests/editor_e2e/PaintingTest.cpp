// Painting, pen size and zoom, seen on the screen.

#include <gtest/gtest.h>

#include "TesselSession.hpp"

namespace tessel_e2e {
namespace {

TEST(Painting, AClickPaintsOneDotOfThePenSizeAtTheCursor) {
    TesselSession tessel;
    ASSERT_TRUE(tessel.ready()) << tessel.output();
    EXPECT_EQ(tessel.grabCanvas(), ExpectedCanvas({}));

    tessel.click(tessel.atCanvas(20, 30));
    tessel.tap("Right", 6);  // pen size 7
    tessel.click(tessel.atCanvas(70, 40));
    tessel.tap("Right", 5);  // pen size 12
    tessel.click(tessel.atCanvas(100, 100));

    const Picture expected = ExpectedCanvas({LineOp(20, 30, 20, 30, 1), LineOp(70, 40, 70, 40, 7),
                                             LineOp(100, 100, 100, 100, 12)});
    const Picture shown = tessel.grabCanvas();
    EXPECT_EQ(shown, expected) << DescribeDifference(shown, expected);
}

TEST(Painting, AFastDragGivesAConnectedLine) {
    TesselSession tessel;
    ASSERT_TRUE(tessel.ready()) << tessel.output();
    tessel.tap("Right", 2);  // pen size 3
    // Jumps of up to 90 pixels between two frames.
    tessel.drag({tessel.atCanvas(10, 10), tessel.atCanvas(100, 20), tessel.atCanvas(40, 110), tessel.atCanvas(120, 120)});
    const Picture expected = ExpectedCanvas(
        {LineOp(10, 10, 100, 20, 3), LineOp(100, 20, 40, 110, 3), LineOp(40, 110, 120, 120, 3)});
    const Picture shown = tessel.grabCanvas();
    EXPECT_EQ(shown, expected) << DescribeDifference(shown, expected);
}

} // namespace
} // namespace tessel_e2e
