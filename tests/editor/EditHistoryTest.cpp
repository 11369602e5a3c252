#include "EditHistory.hpp"

#include <gtest/gtest.h>

namespace {

using orb::Color;
using orb::Image;

// A picture that differs from the others by one pixel's red value.
Image Picture(std::uint8_t mark) {
    Image image(4, 4, Color(255, 255, 255, 255));
    image[0][0] = Color(mark, 0, 0, 255);
    return image;
}

TEST(EditHistory, FirstStepBackAfterAStrokeShowsTheSamePicture) {
    tessel::EditHistory history;
    Image canvas = Picture(1); // after stroke A
    history.record(canvas);

    EXPECT_TRUE(history.stepBack(canvas));
    EXPECT_EQ(canvas, Picture(1));
    EXPECT_EQ(history.undoCount(), 0u);
    EXPECT_EQ(history.redoCount(), 1u);

    // The blank canvas is on neither stack: a second step back does nothing.
    EXPECT_FALSE(history.stepBack(canvas));
    EXPECT_EQ(canvas, Picture(1));
}

TEST(EditHistory, ThreeStrokesStepBackThenForward) {
    tessel::EditHistory history;
    Image canvas;
    for (std::uint8_t stroke : {1, 2, 3}) { // strokes A, B, C
        canvas = Picture(stroke);
        history.record(canvas);
    }
    std::vector<int> shown;
    for (int i = 0; i < 3; ++i) {
        history.stepBack(canvas);
        shown.push_back(canvas[0][0].r);
    }
    for (int i = 0; i < 3; ++i) {
        history.stepForward(canvas);
        shown.push_back(canvas[0][0].r);
    }
    // after C (unchanged), after B, after A; then after A (unchanged), after B, after C.
    EXPECT_EQ(shown, (std::vector<int>{3, 2, 1, 1, 2, 3}));
}

TEST(EditHistory, NewStrokesDoNotClearTheRedoStack) {
    tessel::EditHistory history;
    Image canvas = Picture(1); // stroke A
    history.record(canvas);
    history.stepBack(canvas);
    history.stepBack(canvas); // nothing left to step back to
    canvas = Picture(2); // stroke B
    history.record(canvas);
    EXPECT_TRUE(history.stepForward(canvas));
    EXPECT_EQ(canvas, Picture(1)); // B's work is gone from the picture
}

TEST(EditHistory, StepBackRestoresTheUnmirroredPicture) {
    tessel::EditHistory history;
    Image canvas = Picture(1);
    canvas[0][3] = Color(0, 0, 9, 255);
    history.record(canvas);
    const Image afterA = canvas;
    canvas.mirror(); // R records nothing
    EXPECT_NE(canvas, afterA);
    history.stepBack(canvas);
    EXPECT_EQ(canvas, afterA);
}

TEST(EditHistory, SnapshotsAreIndependentCopies) {
    tessel::EditHistory history;
    Image canvas = Picture(1);
    history.record(canvas);
    canvas[1][1] = Color(0, 0, 0, 255); // painting on after the snapshot
    history.stepBack(canvas);
    EXPECT_EQ(canvas, Picture(1));
}

} // namespace

namespace {

// 4 × 4 snapshots take 64 bytes each: a budget of 200 bytes holds three of them.
constexpr std::size_t kThreeSnapshots = 200;

TEST(EditHistoryBudget, TheOldestStepsGoWhenTheSnapshotsPassTheBudget) {
    tessel::EditHistory history(kThreeSnapshots);
    Image canvas;
    for (std::uint8_t stroke : {1, 2, 3, 4, 5}) {
        canvas = Picture(stroke);
        history.record(canvas);
    }
    EXPECT_EQ(history.undoCount(), 3u);
    EXPECT_EQ(history.bytes(), 3u * 64);
    EXPECT_EQ(history.droppedSteps(), 2u);
    std::vector<int> shown;
    while (history.stepBack(canvas)) {
        shown.push_back(canvas[0][0].r);
    }
    EXPECT_EQ(shown, (std::vector<int>{5, 4, 3})) << "strokes 1 and 2 were the oldest";
}

TEST(EditHistoryBudget, RedoStepsGoOnlyWhenNoOlderUndoStepIsLeft) {
    tessel::EditHistory history(kThreeSnapshots);
    Image canvas;
    for (std::uint8_t stroke : {1, 2, 3}) {
        canvas = Picture(stroke);
        history.record(canvas);
    }
    for (int i = 0; i < 3; ++i) {
        history.stepBack(canvas);
    }
    ASSERT_EQ(history.redoCount(), 3u);
    canvas = Picture(9);
    history.record(canvas); // the budget is passed with only this snapshot on the undo stack
    EXPECT_EQ(history.undoCount(), 1u) << "the snapshot just recorded stays";
    EXPECT_EQ(history.redoCount(), 2u);
    EXPECT_LE(history.bytes(), kThreeSnapshots);
    EXPECT_TRUE(history.stepForward(canvas));
    EXPECT_EQ(canvas[0][0].r, 1) << "the top of the redo stack (the next step forward) is kept";
}

TEST(EditHistoryBudget, ASnapshotLargerThanTheBudgetIsStillKept) {
    tessel::EditHistory history(10);
    Image canvas = Picture(1);
    history.record(canvas);
    canvas = Picture(2);
    history.record(canvas);
    EXPECT_EQ(history.undoCount(), 1u);
    EXPECT_TRUE(history.stepBack(canvas));
    EXPECT_EQ(canvas[0][0].r, 2);
}

TEST(EditHistoryBudget, RestartLeavesOnlyTheOpenedPicture) {
    tessel::EditHistory history;
    Image canvas = Picture(1);
    history.record(canvas);
    history.stepBack(canvas);
    const Image opened(7, 3, Color(1, 2, 3, 255));
    history.restart(opened);
    EXPECT_EQ(history.undoCount(), 1u);
    EXPECT_EQ(history.redoCount(), 0u);
    EXPECT_EQ(history.bytes(), 7u * 3 * 4);
    EXPECT_TRUE(history.stepBack(canvas));
    EXPECT_EQ(canvas, opened);
    EXPECT_FALSE(history.stepBack(canvas));
}

TEST(EditHistoryBudget, TheDefaultBudgetIs256MiB) {
    EXPECT_EQ(tessel::EditHistory::DefaultBudget, 268435456u);
}

} // namespace
