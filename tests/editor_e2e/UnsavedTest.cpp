// Unsaved work is never lost without a question: Escape (and the close button) ask "変更を
// 保存しますか？" while there are changes, and quit at once when there are none.

#include <gtest/gtest.h>

#include <signal.h>

#include <functional>
#include <optional>

#include "TesselSession.hpp"
#include "support/WindowManager.hpp"

namespace tessel_e2e {
namespace {

// Looked up in the program's output only; the tests below recognise the message box by its window
// title, "Tessel".
const char* const kQuestion = "変更を保存しますか？";

TEST(Unsaved, EscapeWithoutChangesQuitsAtOnceWithoutAQuestion) {
    TesselSession tessel;
    ASSERT_TRUE(tessel.ready()) << tessel.output();
    EXPECT_EQ(tessel.title(), "Tessel");
    // Sent without waiting for a frame, because a program that quits on this key may never present
    // another one.
    tessel.send("Escape");
    // A box left open would keep the program running, and the wait would end with -1000 instead of
    // 0.
    EXPECT_EQ(tessel.waitForExit(60000), 0) << tessel.output();
    EXPECT_EQ(tessel.output().find(kQuestion), std::string::npos) << "no question was asked";
}

// Two sessions, because answering No ends the first program; Yes needs a fresh one with the same
// stroke.
TEST(Unsaved, EscapeAfterAStrokeAsksCancelKeepsNoQuitsYesSavesAndQuits) {
    const std::string stroke = LineOp(10, 20, 110, 90, 1);
    {
        TesselSession tessel;
        ASSERT_TRUE(tessel.ready()) << tessel.output();
        tessel.drag({tessel.atCanvas(10, 20), tessel.atCanvas(110, 90)});
        // The leading asterisk is how the title shows unsaved changes.
        EXPECT_EQ(tessel.title(), "*Tessel");
        const Picture painted = ExpectedCanvas({stroke});

        tessel.send("Escape");
        // answerBox waits for the next frame here, so the canvas grabbed below was drawn after the
        // box had gone.
        ASSERT_TRUE(tessel.answerBox("Tessel", "Escape")) << "Cancel (closing the box) goes back to the picture";
        // A timeout of 0 only polls: -1000 means the program still runs.
        EXPECT_EQ(tessel.waitForExit(0), -1000);
        EXPECT_EQ(tessel.grabCanvas(), painted);

        tessel.send("Escape");
        // No frame is waited for, since this answer ends the program.
        ASSERT_TRUE(tessel.answerBox("Tessel", "alt+n", false));
        EXPECT_EQ(tessel.waitForExit(30000), 0) << tessel.output();
    }
    {
        TesselSession tessel;
        ASSERT_TRUE(tessel.ready()) << tessel.output();
        tessel.drag({tessel.atCanvas(10, 20), tessel.atCanvas(110, 90)});
        const fs::path file = tessel.folder() / "kept.png";
        tessel.send("Escape");
        // The save dialog follows this answer, so again no frame is waited for.
        ASSERT_TRUE(tessel.answerBox("Tessel", "alt+y", false));
        ASSERT_TRUE(tessel.typeIntoSaveDialog(file));
        EXPECT_EQ(tessel.waitForExit(30000), 0) << tessel.output();
        EXPECT_EQ(Decode(file), ExpectedCanvas({stroke})) << "Yes saved the picture before quitting";
    }
}

// Whatever asks about unsaved work, with the stroke still under way.
struct Interruption {
    const char* name;
    std::function<void(TesselSession&)> act;
    // Set for Alt+F4, which the window manager has to turn into a close request.
    bool windowManager = false;
};

TEST(Unsaved, AStrokeUnderWayIsUnsavedWorkFromItsFirstPixel) {
    // The process id keeps test runs going on at the same time from sharing the file. It lies
    // outside the session folders because every round of the loop starts a new session.
    const fs::path picture = fs::temp_directory_path() / ("tessel-unsaved-" + std::to_string(getpid()) + ".png");
    // Unlike the stroke drawn below, so a picture opened despite Cancel would show up in the
    // canvas comparison.
    MakePicture(picture, {LineOp(0, 0, 127, 127, 9, 0x3060C0)});
    const Interruption interruptions[] = {
        {"Escape", [](TesselSession& t) { t.send("Escape"); }},
        {"SIGTERM", [](TesselSession& t) { t.signal(SIGTERM); }},
        {"the window manager's close", [](TesselSession& t) { t.send("alt+F4"); }, true},
        {"Ctrl+O", // the question comes once the picture to open is chosen
         [&picture](TesselSession& t) {
             t.send("ctrl+o");
             EXPECT_NE(t.dialogOrFrame("開く"), "");
             // The question about the stroke is expected next, so this call does not wait for a
             // frame.
             EXPECT_TRUE(t.typeIntoOpenDialog(picture));
         }},
        {"a drop", [&picture](TesselSession& t) { t.drop(picture); }},
    };
    for (const Interruption& interruption : interruptions) {
        SCOPED_TRACE(interruption.name);
        // Declared before the session, so the window manager is up before the program starts and
        // goes only after it has ended.
        std::optional<WindowManager> openbox;
        if (interruption.windowManager) {
            openbox.emplace();
        }
        TesselSession tessel;
        ASSERT_TRUE(tessel.ready()) << tessel.output();
        tessel.moveTo(tessel.atCanvas(10, 20));
        // Pressed by hand because drag() would release the button at its last point. The sync gets
        // the press at (10, 20) into a frame before the pointer jumps to (100, 90).
        Shell("xdotool mousedown 1");
        tessel.sync();
        tessel.moveTo(tessel.atCanvas(100, 90)); // painted: the button is still down
        interruption.act(tessel);
        const std::string box = tessel.dialogOrFrame("Tessel");
        // An empty id means either a frame without a box or a program that ended; the message
        // tells the two apart. The check does not leave the test, so the button is still released
        // below.
        EXPECT_NE(box, "") << "asked about the stroke; the program "
                           << (tessel.waitForExit(0) == -1000 ? "went on" : "ended");
        // The button belongs to the display, not to the session: left down, it would carry over
        // into the next round.
        Shell("xdotool mouseup 1");
        if (!box.empty()) {
            ASSERT_TRUE(tessel.answerBox("Tessel", "Escape")) << "Cancel keeps the picture";
            EXPECT_EQ(tessel.waitForExit(0), -1000);
            EXPECT_EQ(tessel.title(), "*Tessel");
            EXPECT_EQ(tessel.grabCanvas(), ExpectedCanvas({LineOp(10, 20, 100, 90, 1)}));
        }
    }
    fs::remove(picture);
}

TEST(Unsaved, EscapeInTheSameMomentAsAClickAsksAboutTheClick) {
    TesselSession tessel;
    ASSERT_TRUE(tessel.ready()) << tessel.output();
    const ClientPoint at = tessel.atCanvas(40, 50);
    // Press, release and Escape as one burst: they may all reach the program in one snapshot.
    Shell("xdotool mousemove " + std::to_string(tessel.screenX(at)) + " " + std::to_string(tessel.screenY(at)) +
          " mousedown 1 mouseup 1 key --delay 0 Escape");
    EXPECT_NE(tessel.dialogOrFrame("Tessel"), "") << "the click painted a pixel: that is unsaved work";
    // Only a program that still runs can have a box to answer.
    if (tessel.waitForExit(0) == -1000) {
        ASSERT_TRUE(tessel.answerBox("Tessel", "alt+n", false));
    }
    EXPECT_EQ(tessel.waitForExit(30000), 0) << tessel.output();
}

TEST(Unsaved, UndoRightAfterOpeningChangesNothing) {
    const fs::path picture = fs::temp_directory_path() / ("tessel-undo-" + std::to_string(getpid()) + ".png");
    MakePicture(picture, {LineOp(10, 10, 100, 40, 5, 0xC03020)});
    SessionOptions options;
    options.arguments = {picture.string()};
    // The first frame is matched against the picture as shown, 128 × 3 = 384 pixels a side, not
    // against its own size.
    options.canvasWidth = options.canvasHeight = 384; // shown at its fit zoom, 3
    TesselSession tessel(options);
    ASSERT_TRUE(tessel.ready()) << tessel.output();
    // grabCanvas() and the comparison below need the picture at zoom 1.
    ASSERT_TRUE(tessel.zoomBackToOne(128, 128));
    const std::string name = picture.filename().string() + " - Tessel";
    EXPECT_EQ(tessel.title(), name);
    tessel.ctrlTap("z");
    // An undo counted as a change would put an asterisk in front of the name.
    EXPECT_EQ(tessel.title(), name) << "nothing to undo: the picture is as it was opened";
    tessel.ctrlTap("y");
    EXPECT_EQ(tessel.title(), name);
    // The expected canvas is read from the opened file itself, so the file must stay until this
    // comparison is done.
    EXPECT_EQ(tessel.grabCanvas(), ExpectedCanvas({"base:" + picture.string()}));
    tessel.send("Escape");
    // Empty also when the program has already ended, which is the usual outcome of Escape here;
    // the exit status is checked next.
    EXPECT_EQ(tessel.dialogOrFrame("Tessel"), "") << "no question: nothing to save";
    EXPECT_EQ(tessel.waitForExit(60000), 0) << tessel.output();
    fs::remove(picture);
}

} // namespace
} // namespace tessel_e2e
