// Mirroring, flipping and the snapshot history, seen on the screen.

#include <gtest/gtest.h>

#include "TesselSession.hpp"

namespace tessel_e2e {
namespace {

// Plays strokes, mirror and flip keys and history shortcuts into a running editor, then compares
// the grabbed canvas with a picture built from a list of drawing operations. gtest makes a new
// fixture for each test, and with it a new session, so the expected pictures count from pen size 1
// and no strokes. When the editor is not ready, the fatal assertion in SetUp keeps the test body
// from running.
class History : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(tessel.ready()) << tessel.output(); }

    // A mismatch does not end the test, so `when` has to tell which step failed.
    void expectShown(const Picture& expected, const std::string& when) {
        const Picture shown = tessel.grabCanvas();
        EXPECT_EQ(shown, expected) << when << ":" << DescribeDifference(shown, expected);
    }

    TesselSession tessel;
};

// Size 3 is the starting size 1 plus two presses of Right.
const std::string kStrokeA = LineOp(10, 20, 90, 40, 3);

TEST_F(History, MirrorAndFlipTwiceRestoreThePictureAndRecordNothing) {
    tessel.tap("Right", 2);
    tessel.drag({tessel.atCanvas(10, 20), tessel.atCanvas(90, 40)});
    const Picture afterA = ExpectedCanvas({kStrokeA});
    expectShown(afterA, "after stroke A");

    // Each key is its own inverse: the second press must give back the stroke picture exactly.
    tessel.tap("r");
    expectShown(ExpectedCanvas({kStrokeA, "mirror"}), "after R");
    tessel.tap("r");
    expectShown(afterA, "after R, R");
    tessel.tap("f");
    expectShown(ExpectedCanvas({kStrokeA, "flip"}), "after F");
    tessel.tap("f");
    expectShown(afterA, "after F, F");

    // A mirrored picture is not on the history: one step back shows the stroke unmirrored,
    // and there is nothing before it.
    tessel.tap("r");
    tessel.ctrlTap("z");
    expectShown(afterA, "after R, Ctrl+Z");
    tessel.ctrlTap("z");
    expectShown(afterA, "after a second Ctrl+Z");
}

TEST_F(History, ThreeStrokesStepBackAndForward) {
    tessel.tap("Right", 1);
    tessel.drag({tessel.atCanvas(10, 20), tessel.atCanvas(90, 40)});
    tessel.tap("Right", 2);
    tessel.drag({tessel.atCanvas(20, 110), tessel.atCanvas(110, 60)});
    tessel.tap("Left", 3);
    tessel.drag({tessel.atCanvas(64, 5), tessel.atCanvas(64, 120)});

    // The sizes follow the key presses: 1 + 1 = 2, then 2 + 2 = 4, then 4 - 3 = 1.
    const Picture a = ExpectedCanvas({LineOp(10, 20, 90, 40, 2)});
    const Picture ab = ExpectedCanvas({LineOp(10, 20, 90, 40, 2), LineOp(20, 110, 110, 60, 4)});
    const Picture abc =
        ExpectedCanvas({LineOp(10, 20, 90, 40, 2), LineOp(20, 110, 110, 60, 4), LineOp(64, 5, 64, 120, 1)});
    expectShown(abc, "after strokes A, B, C");

    // The first step back shows the newest picture again, so three presses end at stroke A, not at
    // the blank canvas.
    const Picture* const back[] = {&abc, &ab, &a};
    for (int i = 0; i < 3; ++i) {
        tessel.ctrlTap("z");
        expectShown(*back[i], "Ctrl+Z " + std::to_string(i + 1));
    }
    // Likewise the first step forward shows A, which is already on the screen.
    const Picture* const forward[] = {&a, &ab, &abc};
    for (int i = 0; i < 3; ++i) {
        tessel.ctrlTap("y");
        expectShown(*forward[i], "Ctrl+Y " + std::to_string(i + 1));
    }
}

TEST_F(History, NewStrokesKeepTheRedoStack) {
    tessel.drag({tessel.atCanvas(10, 20), tessel.atCanvas(90, 40)});
    const Picture a = ExpectedCanvas({LineOp(10, 20, 90, 40, 1)});
    tessel.ctrlTap("z");
    expectShown(a, "Ctrl+Z after one stroke");
    tessel.ctrlTap("z");
    expectShown(a, "a second Ctrl+Z");
    tessel.drag({tessel.atCanvas(20, 110), tessel.atCanvas(110, 60)});
    expectShown(ExpectedCanvas({LineOp(10, 20, 90, 40, 1), LineOp(20, 110, 110, 60, 1)}), "after stroke B");
    // The step forward replaces the whole picture, so stroke B is gone from the screen.
    tessel.ctrlTap("y");
    expectShown(a, "Ctrl+Y brings back the picture after A");
}

} // namespace
} // namespace tessel_e2e
