// The decision between the swap interval and the timer, from the times swaps returned, and the
// timer's ticks at the display's refresh rate.

#include <gtest/gtest.h>

#include <chrono>

#include "Platform/Gl/SwapPacing.hpp"

namespace orb::platform {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::microseconds;
using std::chrono::milliseconds;

struct PacingCase {
    const char* name;
    bool intervalSet;
    int refreshHz;
    microseconds spacing; // between swaps after the first two
    bool honoured;
};

class Pacing : public ::testing::TestWithParam<PacingCase> {};

TEST_P(Pacing, DecidesOnceFromTheSpacingOfTheSwaps) {
    const PacingCase c = GetParam();
    SwapPacing pacing;
    pacing.swapIntervalSet = c.intervalSet;
    pacing.refreshHz = c.refreshHz;
    Clock::time_point now{milliseconds(1000)};
    // The first swaps wait for the window to be mapped (long) or come back at once.
    pacing.noteSwap(now);
    now += milliseconds(300);
    pacing.noteSwap(now);
    now += microseconds(10);
    pacing.noteSwap(now);
    for (int i = 0; i < 10; ++i) {
        now += c.spacing;
        pacing.noteSwap(now);
    }
    EXPECT_EQ(pacing.swapIntervalHonoured(), c.honoured);
    // Once decided it stays: a later burst of quick swaps changes nothing.
    for (int i = 0; i < 10; ++i) {
        now += microseconds(100);
        pacing.noteSwap(now);
    }
    EXPECT_EQ(pacing.swapIntervalHonoured(), c.honoured);
}

INSTANTIATE_TEST_SUITE_P(
    Swaps, Pacing,
    ::testing::Values(PacingCase{"Refused", false, 60, microseconds(16667), false},
                      PacingCase{"VsyncAt60", true, 60, microseconds(16667), true},
                      PacingCase{"VsyncAt144", true, 144, microseconds(6944), true},
                      // a frame slower than the refresh still waits for the next blank
                      PacingCase{"SlowFramesAt60", true, 60, microseconds(33333), true},
                      PacingCase{"IgnoredAt60", true, 60, microseconds(1200), false},
                      PacingCase{"IgnoredAt144", true, 144, microseconds(2000), false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PacingTimer, TicksAtTheRefreshRateWithoutDrift) {
    for (const int hz : {60, 75, 144}) {
        SwapPacing pacing;
        pacing.refreshHz = hz;
        const Clock::time_point start{milliseconds(5000)};
        const Clock::duration period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / hz));
        Clock::time_point now = start;
        EXPECT_EQ(pacing.nextTick(now), start + period) << hz;
        // Frames that finish anywhere within a period wait for the same tick; the ticks stay on
        // the grid from the first one, however late each frame was.
        for (int frame = 1; frame <= 200; ++frame) {
            now = start + frame * period + period / 3;
            EXPECT_EQ(pacing.nextTick(now), start + (frame + 1) * period) << hz << " Hz, frame " << frame;
        }
    }
}

} // namespace
} // namespace orb::platform
