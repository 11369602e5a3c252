/*
 * Exercises the exit events at two levels: the ExitEventWord that collects raised bits, and the
 * CSystem frame step that turns them into a true or false result. A check compares the raised bits
 * with an enabled mask and reports both what was seen and what ends the loop. The frame-step tests
 * go through the shared PendingExitEvents() word, so they reset it before and after use. Without
 * that, an exit left by one test would end the first step of the next.
 */
#include "Orbel/System.hpp"
#include "Runtime/CSystem.hpp"
#include "Runtime/ExitEvents.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace orb {
namespace {

TEST(ExitEvents, OnlyEnabledEventsEndTheLoopAndTheyStay) {
    ExitEventWord word;
    word.raise(ExitEvent::AnyKey);
    auto c = word.check(ExitEvent::Default);
    EXPECT_EQ(c.seen, ExitEvent::AnyKey);
    EXPECT_EQ(c.exit, 0);
    EXPECT_EQ(word.load(), 0) << "events that are not enabled are dropped";

    // Both bits are raised but only Escape is in the default mask, so exit holds Escape alone.
    word.raise(ExitEvent::EscapeKey | ExitEvent::AnyKey);
    c = word.check(ExitEvent::Default);
    EXPECT_EQ(c.exit, ExitEvent::EscapeKey);
    // Later checks report the exit again.
    c = word.check(ExitEvent::Default);
    EXPECT_EQ(c.exit, ExitEvent::EscapeKey);
}

TEST(ExitEvents, ExitRequestIsAlwaysEnabledAndBlocksLaterEvents) {
    ExitEventWord word;
    word.requestExit();
    word.raise(ExitEvent::CloseButton);
    // The mask is 0, so nothing but the exit request itself can produce this result.
    const auto c = word.check(0);
    EXPECT_EQ(c.exit, ExitRequestBit);
    EXPECT_EQ(c.seen, ExitRequestBit) << "events raised after the exit request are ignored";
}

// When several bits are set, one name is chosen by a fixed priority: 0x22 holds Escape (0x02) and
// AnyKey (0x20) and gives Escape, while 0x10000020 gives AnyKey because the exit request comes
// last.
TEST(ExitEvents, LogTextNamesTheFirstBitInTableOrder) {
    struct Case {
        std::int32_t bits;
        const wchar_t* text;
    };
    const Case cases[] = {
        {0x01, L"System::Update() : ExitEvent CloseButton"},
        {0x03, L"System::Update() : ExitEvent CloseButton"}, // Escape and close together
        {0x02, L"System::Update() : ExitEvent EscapeKey"},
        {0x22, L"System::Update() : ExitEvent EscapeKey"},
        {0x04, L"System::Update() : ExitEvent LeftClick"},
        {0x08, L"System::Update() : ExitEvent RightClick"},
        {0x10, L"System::Update() : ExitEvent Unfocus"},
        {0x20, L"System::Update() : ExitEvent AnyKey"},
        {0x10000000, L"System::Update() : ExitEvent System::Exit() called"},
        {0x10000020, L"System::Update() : ExitEvent AnyKey"},
    };
    for (const Case& c : cases) {
        ASSERT_NE(ExitEventLogText(c.bits), nullptr);
        EXPECT_STREQ(ExitEventLogText(c.bits), c.text) << std::hex << c.bits;
    }
    // A bit without a table entry gives null, so a caller has to test the result before using it
    // as text.
    EXPECT_EQ(ExitEventLogText(0x40), nullptr);
}

// An event raised while a check runs is never lost: either that check or the next sees it.
TEST(ExitEvents, EventRaisedDuringACheckIsNotLost) {
    // The outcome depends on thread timing, so many rounds are run to hit different interleavings.
    for (int round = 0; round < 2000; ++round) {
        ExitEventWord word;
        std::atomic<bool> go{false};
        std::thread raiser([&] {
            // The thread spins until the flag is set, so that the raise falls close to the checks
            // below instead of being delayed by thread start-up.
            while (!go.load()) {
            }
            word.raise(ExitEvent::CloseButton);
        });
        go = true;
        bool exited = false;
        for (int i = 0; i < 50 && !exited; ++i) {
            exited = word.check(ExitEvent::CloseButton).exit != 0;
        }
        raiser.join();
        // All 50 checks may finish before the raise. After the join the raise has certainly
        // happened, so one more check must find it unless an earlier one did.
        exited = exited || word.check(ExitEvent::CloseButton).exit != 0;
        ASSERT_TRUE(exited) << "round " << round;
    }
}

TEST(FrameStep, FirstStepSwitchesModeAndCountsTheFrame) {
    PendingExitEvents().reset();
    CSystem system;
    system.setState(1);
    EXPECT_TRUE(system.update(false));
    EXPECT_EQ(system.state(), 2);
    EXPECT_EQ(system.frameCount(), 1);
    // The first update(false) moved the state from 1 to 2, which fixes the mode for this object.
    // The refused call does not count a frame: the next good step brings the count to 2, not 3.
    EXPECT_FALSE(system.update(true)) << "the two modes cannot be mixed";
    EXPECT_TRUE(system.update(false));
    EXPECT_EQ(system.frameCount(), 2);

    system.raiseEvent(ExitEvent::AnyKey);
    EXPECT_TRUE(system.update(false)) << "AnyKey is not enabled by default";
    // An event that does not end the loop is still remembered here.
    EXPECT_EQ(system.previousEvent(), ExitEvent::AnyKey);

    system.setExitEvent(ExitEvent::AnyKey);
    system.raiseEvent(ExitEvent::AnyKey);
    EXPECT_FALSE(system.update(false));
    EXPECT_FALSE(system.update(false)) << "the exit stays reported";
    PendingExitEvents().reset();
}

TEST(FrameStep, TakenOverEventsAreReportedInsteadOfEndingTheLoop) {
    PendingExitEvents().reset();
    CSystem system;
    system.setState(1);
    EXPECT_TRUE(system.update(false));
    System::TakeOverExitEvents(ExitEvent::CloseButton | ExitEvent::EscapeKey);

    // AnyKey is neither enabled nor taken over, so it must not show up in TakenExitEvents().
    system.raiseEvent(ExitEvent::EscapeKey | ExitEvent::AnyKey);
    EXPECT_TRUE(system.update(false)) << "Escape is the application's now";
    EXPECT_EQ(System::TakenExitEvents(), ExitEvent::EscapeKey) << "only taken events are reported";
    EXPECT_TRUE(system.update(false));
    EXPECT_EQ(System::TakenExitEvents(), 0) << "each event is reported by one frame step";

    system.raiseEvent(ExitEvent::CloseButton);
    EXPECT_TRUE(system.update(false));
    EXPECT_EQ(System::TakenExitEvents(), ExitEvent::CloseButton);

    system.exit();
    EXPECT_FALSE(system.update(false)) << "System::Exit() still ends the loop";

    // The take-over is made through a static call and not on this CSystem object, so it has to be
    // given back or it would carry over into later tests.
    System::TakeOverExitEvents(0);
    PendingExitEvents().reset();
    system.raiseEvent(ExitEvent::EscapeKey);
    EXPECT_FALSE(system.update(false)) << "given back, Escape ends the loop again";
    PendingExitEvents().reset();
}

TEST(FrameStep, ExitEndsTheNextStep) {
    PendingExitEvents().reset();
    CSystem system;
    system.setState(1);
    EXPECT_TRUE(system.update(false));
    system.exit();
    EXPECT_FALSE(system.update(false));
    EXPECT_EQ(system.previousEvent(), ExitRequestBit);
    PendingExitEvents().reset();
}

} // namespace
} // namespace orb
