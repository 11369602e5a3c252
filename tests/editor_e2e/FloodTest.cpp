// Input that keeps up with fast mice: pointer motion at 2000 events a second and more, sent
// through the X test extension by motion_flood, while keys and the button are pressed.

#include <gtest/gtest.h>

#include <sstream>

#include "TesselSession.hpp"

namespace tessel_e2e {
namespace {

constexpr int kRate = 2500;

// The motion_flood step that moves back and forth between two canvas pixels for `ms`.
std::string Line(const TesselSession& tessel, ClientPoint a, ClientPoint b, int ms) {
    std::ostringstream step;
    step << "line " << tessel.screenX(a) << ' ' << tessel.screenY(a) << ' ' << tessel.screenX(b) << ' '
         << tessel.screenY(b) << ' ' << ms;
    return step.str();
}

// "key <name> waited <n>" lines of the helper's output: the snapshots each key waited for.
std::vector<long> KeyWaits(const std::string& output) {
    std::vector<long> waits;
    std::istringstream lines(output);
    std::string word, name;
    long n = 0;
    while (lines >> word) {
        if (word == "key" && lines >> name >> word >> n) {
            waits.push_back(n);
        }
    }
    return waits;
}

// A key pressed in the middle of a flood is taken by the next input snapshots, not after the
// motion queued before it: the snapshot that takes it is at most the second one after the
// window thread could first have read it.
TEST(Flood, AKeyPressedDuringAMotionFloodReachesTheNextFrames) {
    TesselSession tessel;
    ASSERT_TRUE(tessel.ready()) << tessel.output();
    const ClientPoint left = tessel.atCanvas(-40, 140);
    const ClientPoint right = tessel.atCanvas(170, 140); // below the canvas: nothing is painted
    int status = -1;
    const std::string output = tessel.flood(kRate, Line(tessel, left, right, 1500) + " key Right " +
                                                       Line(tessel, left, right, 1000) + " key Right " +
                                                       Line(tessel, left, right, 500),
                                            &status);
    RecordProperty("flood", output);
    ASSERT_EQ(status, 0) << output;
    const std::vector<long> waits = KeyWaits(output);
    ASSERT_EQ(waits.size(), 2u) << output;
    for (long waited : waits) {
        EXPECT_GE(waited, 1) << output;
        EXPECT_LE(waited, 2) << output;
    }
    // Each key was taken once: the pen grew from 1 to 3.
    tessel.click(tessel.atCanvas(64, 64));
    const Picture shown = tessel.grabCanvas();
    const Picture expected = ExpectedCanvas({LineOp(64, 64, 64, 64, 3)});
    EXPECT_EQ(shown, expected) << DescribeDifference(shown, expected);
}

// A stroke released during a flood ends where it was released: the motion after the release
// (along a lower row) paints nothing, nor does the jump to it.
TEST(Flood, AStrokeReleasedDuringAFloodPaintsNothingAfterTheRelease) {
    TesselSession tessel;
    ASSERT_TRUE(tessel.ready()) << tessel.output();
    tessel.moveTo(tessel.atCanvas(10, 20));
    int status = -1;
    const std::string output = tessel.flood(
        kRate,
        "down " + Line(tessel, tessel.atCanvas(10, 20), tessel.atCanvas(110, 20), 1000) + " up " +
            Line(tessel, tessel.atCanvas(10, 100), tessel.atCanvas(110, 100), 1000),
        &status);
    RecordProperty("flood", output);
    ASSERT_EQ(status, 0) << output;
    ASSERT_TRUE(tessel.sync());
    // The pen's outline follows the pointer once it moves with the button up: off the canvas,
    // so that only painted pixels are counted.
    tessel.moveTo({2, 2});
    const Picture shown = tessel.grabCanvas();
    ASSERT_EQ(shown.width, 128) << "canvas not captured";
    int paintedAbove = 0, paintedBelow = 0;
    for (int y = 0; y < shown.height; ++y) {
        for (int x = 0; x < shown.width; ++x) {
            if (shown.at(x, y) != 0xFFFFFFFFu) {
                (y < 40 ? paintedAbove : paintedBelow) += 1;
            }
        }
    }
    EXPECT_GT(paintedAbove, 50) << "the stroke itself";
    EXPECT_EQ(paintedBelow, 0) << "painted after the release\n" << output;
}

} // namespace
} // namespace tessel_e2e
