// The frame step against an engine object whose per-frame subsystems record what they are
// asked to do: the order of the steps, what the first step does instead of presenting, the
// two modes, and where each failing step ends the frame.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Orbel/Log.hpp"
#include "Orbel/System.hpp"
#include "Dialog/CMessageBox.hpp"
#include "Profiler/CProfiler.hpp"
#include "Runtime/CSystem.hpp"
#include "Runtime/ExitEvents.hpp"
#include "Stubs/Asset/CAddon.hpp"
#include "runtime/RecordingSubsystems.hpp"
#include "runtime/TestEngine.hpp"

namespace orb {
namespace {

using Lines = std::vector<std::string>;
using test::Trace;

// What every frame step does after the exit check, in update mode.
const Lines kAfterExitCheck = {"internet.update", "asset.update", "window.update", "profiler.checkAssets",
                               "graphics.clear",  "addon.update", "kinect.update", "input.update"};

// Concatenates the parts in the order given, so that an expected frame can be written as its own
// leading steps plus kAfterExitCheck.
Lines Join(std::initializer_list<Lines> parts) {
    Lines all;
    for (const Lines& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

// The list is taken by value, so kAfterExitCheck itself stays unchanged.
Lines Without(Lines lines, const std::string& line) {
    lines.erase(std::remove(lines.begin(), lines.end(), line), lines.end());
    return lines;
}

// Everything up to and including the given line.
Lines Until(const Lines& lines, const std::string& last) {
    const auto it = std::find(lines.begin(), lines.end(), last);
    // The end of the range is exclusive, so it + 1 is needed to include the match. Without a match
    // the whole list is returned, because stepping past end() would be invalid.
    return Lines(lines.begin(), it == lines.end() ? it : it + 1);
}

// Puts recording doubles into the slots of a real OrbelEngine and drives them through a real
// CSystem. The doubles share one trace, so the order across subsystems can be compared as a single
// list.
class FrameStepOrder : public ::testing::Test {
protected:
    FrameStepOrder() {
        PendingExitEvents().reset();
        auto logger = std::make_unique<test::RecordingLogger>();
        // The raw pointer is taken before the move, since the local unique_ptr is empty
        // afterwards. From then on the engine's slot owns the object.
        log = logger.get();
        OrbelEngineAccess::logger(engine) = std::move(logger);
        auto window = std::make_unique<test::RecordingWindow>(trace);
        windowDouble = window.get();
        OrbelEngineAccess::window(engine) = std::move(window);
        OrbelEngineAccess::notifier(engine) = std::make_unique<test::RecordingNotifier>(trace);
        OrbelEngineAccess::internet(engine) = std::make_unique<test::RecordingInternet>(trace);
        OrbelEngineAccess::profiler(engine) = std::make_unique<test::RecordingProfiler>(trace);
        OrbelEngineAccess::input(engine) = std::make_unique<test::RecordingInput>(trace);
        OrbelEngineAccess::kinect(engine) = std::make_unique<test::RecordingKinect>(trace);
        OrbelEngineAccess::graphics(engine) = std::make_unique<test::RecordingGraphics>(trace);
        OrbelEngineAccess::screen(engine) = std::make_unique<test::RecordingScreen>(trace);
        OrbelEngineAccess::asset(engine) = std::make_unique<test::RecordingAsset>(trace);
        // The real add-on list, with one add-on that records its turn.
        auto addon = std::make_unique<CAddon>();
        // trace.add() returns false when "addon.update" is in the failing set, and passing that on
        // lets a test make this add-on fail.
        addon->add(L"Recorder", [this] { return trace.add("addon.update"); });
        OrbelEngineAccess::addon(engine) = std::move(addon);
        // State 1 is the state before the first step; update() moves it to 2 in update mode and to
        // 3 in key-wait mode.
        system.setState(1);
    }
    ~FrameStepOrder() override { PendingExitEvents().reset(); }

    // Runs one frame step and returns what it did.
    Lines step(bool waitKeyMode, bool* result = nullptr) {
        // Clearing first limits the result to this step; otherwise the lines of earlier steps
        // would still be in the trace.
        trace.lines.clear();
        const bool ok = system.update(waitKeyMode);
        if (result != nullptr) {
            *result = ok;
        }
        return trace.lines;
    }

    // Must stay declared before engine: the doubles owned by the engine hold references to the
    // trace, and members are destroyed in reverse order.
    Trace trace;
    OrbelEngine engine;
    test::RecordingLogger* log = nullptr;
    // Borrowed from the engine's window slot, and valid only while that double stays there.
    test::RecordingWindow* windowDouble = nullptr;
    CSystem system;
};

TEST_F(FrameStepOrder, FirstStepClosesTheSplashShowsTheWindowAndPresentsNothing) {
    bool ok = false;
    EXPECT_EQ(step(false, &ok), Join({{"notifier.request(1)", "window.show", "profiler.countFrame"}, kAfterExitCheck}));
    EXPECT_TRUE(ok);
    EXPECT_EQ(system.state(), 2);
    // The first step counts as a frame although nothing was rendered or presented.
    EXPECT_EQ(system.frameCount(), 1);
    EXPECT_EQ(engine.GetNotifier()->pendingRequest(), NotifierRequest::CloseSplash)
        << "the splash request is posted without waiting for its result";
}

TEST_F(FrameStepOrder, LaterStepsFinishTheFrameBeforeTheRest) {
    step(false);
    bool ok = false;
    EXPECT_EQ(step(false, &ok),
              Join({{"graphics.drawGUI", "screen.draw(force)", "graphics.render", "profiler.afterRender",
                     "graphics.present", "profiler.countFrame"},
                    kAfterExitCheck}));
    EXPECT_TRUE(ok);
    EXPECT_EQ(system.frameCount(), 2);
    // Each call runs a full step, so this line alone takes the frame count from 2 to 4.
    EXPECT_EQ(step(false), step(false)) << "every later step is the same";
    EXPECT_EQ(system.frameCount(), 4);
}

TEST_F(FrameStepOrder, TheGuiTakesItsInputRightAfterTheSnapshotAndDrawsBeforeTheConsoleAndTheRender) {
    // The fixture puts no double in the GUI slot, which is why the other expected lists have no
    // gui lines.
    OrbelEngineAccess::gui(engine) = std::make_unique<test::RecordingGui>(trace);
    EXPECT_EQ(step(false).back(), "gui.beginFrame") << "the first step too: the program's first frame follows";
    EXPECT_EQ(step(false),
              Join({{"graphics.drawGUI", "gui.draw", "screen.draw(force)", "graphics.render", "profiler.afterRender",
                     "graphics.present", "profiler.countFrame"},
                    kAfterExitCheck,
                    {"gui.beginFrame"}}));
}

TEST_F(FrameStepOrder, TheStartUpTimesOfTheFirstStepAndTheFirstPresentAreLoggedOnceAtDebugLevel) {
    // The first step presents nothing and the second makes the first present, so both entries
    // exist after two steps. The other two steps show that neither is logged again.
    for (int k = 0; k < 4; ++k) {
        step(false);
    }
    std::vector<std::wstring> steps;
    for (const std::wstring& text : log->at(LogLevel::Debug)) {
        if (text.rfind(L"起動時間: ", 0) == 0) {
            // The prefix is six characters long, so the search for a space starts just behind it.
            // The text is cut at the next space, which drops the part that varies from run to run.
            steps.push_back(text.substr(0, text.find(L' ', 6)));
        }
    }
    EXPECT_EQ(steps, (std::vector<std::wstring>{L"起動時間: アプリケーションの準備", L"起動時間: 最初のフレームの表示"}));
}

TEST_F(FrameStepOrder, KeyWaitModeClearsOnceAtTheStartAndNotEachFrame) {
    bool ok = false;
    // The single clear falls between showing the window and counting the frame. Later steps leave
    // it out, so what the program drew is not wiped by each step.
    EXPECT_EQ(step(true, &ok),
              Join({{"notifier.request(1)", "window.show", "graphics.clear", "profiler.countFrame"},
                    Without(kAfterExitCheck, "graphics.clear")}));
    EXPECT_TRUE(ok);
    EXPECT_EQ(system.state(), 3);
    EXPECT_EQ(step(true, &ok),
              Join({{"graphics.drawGUI", "screen.draw", "graphics.render", "profiler.afterRender", "graphics.present",
                     "profiler.countFrame"},
                    Without(kAfterExitCheck, "graphics.clear")}));
    EXPECT_TRUE(ok);
}

TEST_F(FrameStepOrder, FullScreenStartAlsoClosesTheSplashAndShowsTheWindow) {
    windowDouble->state.fullScreen = true;
    windowDouble->state.clientWidth = 640;
    windowDouble->state.clientHeight = 480;
    bool ok = false;
    EXPECT_EQ(step(false, &ok), Join({{"notifier.request(1)", "window.show", "profiler.countFrame"}, kAfterExitCheck}));
    EXPECT_TRUE(ok);
    EXPECT_EQ(system.state(), 2);
}

TEST_F(FrameStepOrder, MixingTheModesDoesNothingAndLogsAnError) {
    step(false);
    bool ok = true;
    // The mode is checked before any subsystem is touched, so the trace stays empty and the frame
    // count stays at 1.
    EXPECT_EQ(step(true, &ok), Lines{});
    EXPECT_FALSE(ok);
    EXPECT_EQ(system.frameCount(), 1);
    EXPECT_EQ(log->at(LogLevel::Error),
              std::vector<std::wstring>{L"WaitKey() と System::Update() は同時に使えません。"});
}

// A failing step ends the frame step at once: nothing after it runs, the result is false.
TEST_F(FrameStepOrder, AFailingStepEndsTheFrameStepThere) {
    // The full trace of a successful second step; each case expects this list cut off right after
    // its failing line.
    const Lines later = Join({{"graphics.drawGUI", "screen.draw(force)", "graphics.render", "profiler.afterRender",
                               "graphics.present", "profiler.countFrame"},
                              kAfterExitCheck});
    struct Case {
        std::string failing;
        // Rendering and presenting come before the frame is counted, so a failure there leaves the
        // count at 1. The other operations run after counting, which gives 2.
        std::int32_t frameCount; // after the first step and the failing one
    };
    const Case cases[] = {
        {"graphics.render", 1},      {"graphics.present", 1}, {"window.update", 2},
        {"profiler.checkAssets", 2}, {"addon.update", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failing);
        // A new CSystem starts again at state 1 with no frames counted, while the engine, its
        // doubles and the log are shared by all cases.
        CSystem fresh;
        fresh.setState(1);
        // The previous case's failure must go first: an operation such as window.update also runs
        // in the first step and would make the ASSERT_TRUE below fail.
        trace.failing.clear();
        ASSERT_TRUE(fresh.update(false));
        trace.failing = {c.failing};
        trace.lines.clear();
        EXPECT_FALSE(fresh.update(false));
        EXPECT_EQ(trace.lines, Until(later, c.failing));
        EXPECT_EQ(fresh.frameCount(), c.frameCount);
    }
    // The failing add-on is named in the log; the other steps log their own causes.
    const std::vector<std::wstring> errors = log->at(LogLevel::Error);
    // The log has collected entries over all five cases. The doubles return false without logging,
    // so the add-on case is the only one that leaves an error.
    EXPECT_EQ(errors, std::vector<std::wstring>{L"アドオン: Recorder の処理に失敗しました。"});
}

TEST_F(FrameStepOrder, AnEnabledExitEventEndsTheStepAfterTheFrameIsCounted) {
    step(false);
    system.raiseEvent(ExitEvent::CloseButton | ExitEvent::EscapeKey);
    bool ok = true;
    // The frame already begun is still rendered, presented and counted; the exit check comes next
    // and stops everything in kAfterExitCheck.
    EXPECT_EQ(step(false, &ok),
              (Lines{"graphics.drawGUI", "screen.draw(force)", "graphics.render", "profiler.afterRender",
                     "graphics.present", "profiler.countFrame"}));
    EXPECT_FALSE(ok);
    EXPECT_EQ(system.frameCount(), 2);
    // Two events were raised, but the single entry names only CloseButton, the first in table
    // order.
    EXPECT_EQ(log->at(LogLevel::Info), std::vector<std::wstring>{L"System::Update() : ExitEvent CloseButton"});

    // An event that is not enabled is dropped and the frame runs to its end.
    PendingExitEvents().reset();
    // The reset above is needed because the exit would otherwise be reported again and end this
    // step as well.
    system.raiseEvent(ExitEvent::AnyKey);
    EXPECT_EQ(step(false, &ok).back(), "input.update");
    EXPECT_TRUE(ok);
    EXPECT_EQ(system.previousEvent(), ExitEvent::AnyKey);
}

// With the real profiler in its slot: assets created and released in each of 30 frames end the
// frame loop at the 30th frame step, with the error entry and the message box; a quiet frame
// in between starts the count again.
TEST_F(FrameStepOrder, AssetChurnInThirtyFramesEndsTheLoopThroughTheProfiler) {
    const std::wstring text = L"アセットの生成と破棄を大量に繰り返しています。コードが間違っている可能性があります。"
                              L"この動作が意図的であり、アプリを終了させたくない場合は engine/config.ini の [Asset] "
                              L"bEnableWarning を false に設定してください。";
    std::vector<std::wstring> boxes;
    // The callback stands in for showing a real box: it stores caption, text and style as one
    // string and returns 1 at once, so the test does not wait for a user.
    CMessageBox box(
        [&boxes](const std::wstring& boxText, const std::wstring& caption, std::uint32_t style) {
            boxes.push_back(caption + L"|" + boxText + L"|" + std::to_wstring(style));
            return 1;
        },
        nullptr);
    auto profiler = std::make_unique<CProfiler>([] { return 0u; });
    CProfiler* real = profiler.get();
    // Links and init() are done by hand here, because the profiler is placed straight into the
    // slot and the fixture does no wiring of its own.
    real->connect(ProfilerLinks{nullptr, &box});
    real->init();
    // This replaces the recording profiler, so from here on the trace has no profiler lines.
    OrbelEngineAccess::profiler(engine) = std::move(profiler);

    ASSERT_TRUE(system.update(false));
    // 29 churning frames, one quiet frame: the window starts again.
    for (int frame = 0; frame < 29; ++frame) {
        // One creation and one release between two steps make the next step count as a churning
        // frame. 29 of them stay just below the limit of 30.
        real->assetCreated();
        real->assetReleased();
        ASSERT_TRUE(system.update(false)) << frame;
    }
    // No asset calls come before this step. If the run were not broken here, the final loop would
    // fail on its first frame instead of its thirtieth.
    ASSERT_TRUE(system.update(false));
    // Created without release (and the reverse) is no churn.
    for (int frame = 0; frame < 40; ++frame) {
        // 40 frames are more than the limit of 30, so passing them shows that creation alone does
        // not add to the run.
        real->assetCreated();
        ASSERT_TRUE(system.update(false)) << frame;
    }
    for (int frame = 1; frame <= 30; ++frame) {
        real->assetCreated();
        real->assetReleased();
        trace.lines.clear();
        const bool ok = system.update(false);
        // Frames 1 to 29 must succeed and frame 30 must fail, which pins the limit exactly.
        ASSERT_EQ(ok, frame < 30) << frame;
    }
    // window.update is the step right before the churn check, so it is the last line a failed
    // check leaves in the trace.
    EXPECT_EQ(trace.lines.back(), "window.update") << "the steps after the churn check are skipped";
    EXPECT_EQ(log->at(LogLevel::Error), std::vector<std::wstring>{text});
    EXPECT_EQ(boxes, std::vector<std::wstring>{L"Orbel アセットエラー|" + text + L"|0"});
}

} // namespace
} // namespace orb
