// The frame step against an engine object whose per-frame subsystems record what they are
// asked to do: the order of the steps, what the first step does instead of presenting, the
// two modes, and where each failing step ends the frame.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Orbel/Log.hpp"
#include "Orbel/System.hpp"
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

Lines Join(std::initializer_list<Lines> parts) {
    Lines all;
    for (const Lines& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

Lines Without(Lines lines, const std::string& line) {
    lines.erase(std::remove(lines.begin(), lines.end(), line), lines.end());
    return lines;
}

// Everything up to and including the given line.
Lines Until(const Lines& lines, const std::string& last) {
    const auto it = std::find(lines.begin(), lines.end(), last);
    return Lines(lines.begin(), it == lines.end() ? it : it + 1);
}

class FrameStepOrder : public ::testing::Test {
protected:
    FrameStepOrder() {
        PendingExitEvents().reset();
        auto logger = std::make_unique<test::RecordingLogger>();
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
        addon->add(L"Recorder", [this] { return trace.add("addon.update"); });
        OrbelEngineAccess::addon(engine) = std::move(addon);
        system.setState(1);
    }
    ~FrameStepOrder() override { PendingExitEvents().reset(); }

    // Runs one frame step and returns what it did.
    Lines step(bool waitKeyMode, bool* result = nullptr) {
        trace.lines.clear();
        const bool ok = system.update(waitKeyMode);
        if (result != nullptr) {
            *result = ok;
        }
        return trace.lines;
    }

    Trace trace;
    OrbelEngine engine;
    test::RecordingLogger* log = nullptr;
    test::RecordingWindow* windowDouble = nullptr;
    CSystem system;
};

TEST_F(FrameStepOrder, FirstStepClosesTheSplashShowsTheWindowAndPresentsNothing) {
    bool ok = false;
    EXPECT_EQ(step(false, &ok), Join({{"notifier.request(1)", "window.show", "profiler.countFrame"}, kAfterExitCheck}));
    EXPECT_TRUE(ok);
    EXPECT_EQ(system.state(), 2);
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
    EXPECT_EQ(step(false), step(false)) << "every later step is the same";
    EXPECT_EQ(system.frameCount(), 4);
}

TEST_F(FrameStepOrder, KeyWaitModeClearsOnceAtTheStartAndNotEachFrame) {
    bool ok = false;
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

TEST_F(FrameStepOrder, FullScreenStartNeitherClosesTheSplashNorShowsTheWindow) {
    windowDouble->state.fullScreen = true;
    windowDouble->state.clientWidth = 640;
    windowDouble->state.clientHeight = 480;
    bool ok = false;
    EXPECT_EQ(step(false, &ok), Join({{"profiler.countFrame"}, kAfterExitCheck}));
    EXPECT_TRUE(ok);
    EXPECT_EQ(system.state(), 2);
}

TEST_F(FrameStepOrder, MixingTheModesDoesNothingAndLogsAnError) {
    step(false);
    bool ok = true;
    EXPECT_EQ(step(true, &ok), Lines{});
    EXPECT_FALSE(ok);
    EXPECT_EQ(system.frameCount(), 1);
    EXPECT_EQ(log->at(LogLevel::Error),
              std::vector<std::wstring>{L"WaitKey() と System::Update() は同時に使えません。"});
}

// A failing step ends the frame step at once: nothing after it runs, the result is false.
TEST_F(FrameStepOrder, AFailingStepEndsTheFrameStepThere) {
    const Lines later = Join({{"graphics.drawGUI", "screen.draw(force)", "graphics.render", "profiler.afterRender",
                               "graphics.present", "profiler.countFrame"},
                              kAfterExitCheck});
    struct Case {
        std::string failing;
        std::int32_t frameCount; // after the first step and the failing one
    };
    const Case cases[] = {
        {"graphics.render", 1},      {"graphics.present", 1}, {"window.update", 2},
        {"profiler.checkAssets", 2}, {"addon.update", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failing);
        CSystem fresh;
        fresh.setState(1);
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
    EXPECT_EQ(errors, std::vector<std::wstring>{L"アドオン: Recorder の処理に失敗しました。"});
}

TEST_F(FrameStepOrder, AnEnabledExitEventEndsTheStepAfterTheFrameIsCounted) {
    step(false);
    system.raiseEvent(ExitEvent::CloseButton | ExitEvent::EscapeKey);
    bool ok = true;
    EXPECT_EQ(step(false, &ok),
              (Lines{"graphics.drawGUI", "screen.draw(force)", "graphics.render", "profiler.afterRender",
                     "graphics.present", "profiler.countFrame"}));
    EXPECT_FALSE(ok);
    EXPECT_EQ(system.frameCount(), 2);
    EXPECT_EQ(log->at(LogLevel::Info), std::vector<std::wstring>{L"System::Update() : ExitEvent CloseButton"});

    // An event that is not enabled is dropped and the frame runs to its end.
    PendingExitEvents().reset();
    system.raiseEvent(ExitEvent::AnyKey);
    EXPECT_EQ(step(false, &ok).back(), "input.update");
    EXPECT_TRUE(ok);
    EXPECT_EQ(system.previousEvent(), ExitEvent::AnyKey);
}

} // namespace
} // namespace orb
