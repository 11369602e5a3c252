/*
 * Drives CProfiler with scripted asset counts and a clock the tests set by hand, so no real time
 * has to pass. The asset tests play lists of ChurnFrame through FrameThatStops and look at the
 * frame where checkAssets first returns false; the frame-rate tests move the clock between
 * countFrame calls and read fps. A last test matches the automatic screenshot path against its
 * folder and name pattern.
 */
#include "Profiler/CProfiler.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using orb::CProfiler;

struct ChurnFrame {
    int created;
    int released;
};

// Runs frames through the guard and returns the 1-based frame at which it stopped the loop,
// or 0 when every frame passed.
int FrameThatStops(CProfiler& profiler, const std::vector<ChurnFrame>& frames) {
    for (std::size_t i = 0; i < frames.size(); ++i) {
        for (int c = 0; c < frames[i].created; ++c)
            profiler.assetCreated();
        for (int r = 0; r < frames[i].released; ++r)
            profiler.assetReleased();
        // Called once per frame, after that frame's creations and releases have been reported; the
        // frames after a stop are not played.
        if (!profiler.checkAssets())
            return static_cast<int>(i + 1);
    }
    return 0;
}

std::vector<ChurnFrame> Repeat(ChurnFrame frame, int count) { return std::vector<ChurnFrame>(count, frame); }

TEST(ProfilerAssets, ChurnInThirtyConsecutiveFramesStopsAtTheThirtieth) {
    CProfiler profiler([] { return 0u; });
    // Ten frames more than needed, so a guard that fires late gives a later number and not 0.
    EXPECT_EQ(FrameThatStops(profiler, Repeat({1, 1}, 40)), 30);
}

TEST(ProfilerAssets, GuardDisabledRunsOn) {
    CProfiler profiler([] { return 0u; });
    profiler.setWarningEnabled(false);
    EXPECT_EQ(FrameThatStops(profiler, Repeat({1, 1}, 100)), 0);
}

TEST(ProfilerAssets, OnlyCreationsOrOnlyReleasesNeverStop) {
    CProfiler creating([] { return 0u; });
    EXPECT_EQ(FrameThatStops(creating, Repeat({3, 0}, 100)), 0);
    CProfiler releasing([] { return 0u; });
    EXPECT_EQ(FrameThatStops(releasing, Repeat({0, 2}, 100)), 0);
}

TEST(ProfilerAssets, OneQuietFrameResetsTheWindow) {
    CProfiler profiler([] { return 0u; });
    // One frame short of the limit, so the quiet frame comes just before a stop would.
    auto frames = Repeat({1, 1}, 29);
    frames.push_back({0, 0});
    auto more = Repeat({1, 1}, 40);
    frames.insert(frames.end(), more.begin(), more.end());
    // 29 churning frames, one quiet one, then another full 30 are needed.
    EXPECT_EQ(FrameThatStops(profiler, frames), 29 + 1 + 30);
}

TEST(ProfilerAssets, CreationAndReleaseInDifferentFramesStillCount) {
    // Every frame of the window needs both a creation and a release.
    CProfiler profiler([] { return 0u; });
    std::vector<ChurnFrame> frames;
    // Even frames only release and odd ones only create. No single frame does both, so even 60 of
    // them pass.
    for (int i = 0; i < 60; ++i)
        frames.push_back(i % 2 ? ChurnFrame{1, 0} : ChurnFrame{0, 1});
    EXPECT_EQ(FrameThatStops(profiler, frames), 0);
}

TEST(ProfilerFrameRate, FirstCallClosesAPeriodSoTheFirstSecondReadsOne) {
    std::uint32_t now = 5000;
    CProfiler profiler([&] { return now; });
    EXPECT_EQ(profiler.fps(), 0);
    profiler.countFrame();
    EXPECT_EQ(profiler.fps(), 1);
}

TEST(ProfilerFrameRate, ChangesAtMostOncePerSecond) {
    // 4096 below the wrap, which the growing steps cross within the first 1000 frames.
    std::uint32_t now = 0xFFFFF000u; // wraps during the run
    CProfiler profiler([&] { return now; });
    profiler.countFrame();
    std::vector<std::int32_t> seen{profiler.fps()};
    std::vector<std::uint32_t> changedAt;
    for (int frame = 0; frame < 2000; ++frame) {
        now += 5 + frame / 50; // frames slow down, so every period counts fewer of them
        profiler.countFrame();
        if (profiler.fps() != seen.back()) {
            seen.push_back(profiler.fps());
            changedAt.push_back(now);
        }
    }
    ASSERT_GE(changedAt.size(), 5u);
    // seen holds one value more than changedAt, so seen[i + 1] is the rate set at changedAt[i].
    // The first change is left out because it rises from the 1 that the opening call gives.
    for (std::size_t i = 1; i < changedAt.size(); ++i) {
        EXPECT_LT(seen[i + 1], seen[i]);
        // Unsigned subtraction stays right across the wrap: 0x10 - 0xFFFFFFF0 = 0x20.
        EXPECT_GE(static_cast<std::uint32_t>(changedAt[i] - changedAt[i - 1]), 1000u);
    }
}

} // namespace

#include "Orbel/FileSystem.hpp"
#include "Orbel/Screenshot.hpp"

#include <regex>

namespace {

TEST(Screenshot, AutomaticPathIsTheLocalTimeUnderTheScreenshotFolder) {
    const std::wstring path = orb::Graphics::AutomaticScreenshotPath();
    const std::wstring folder = orb::FileSystem::CurrentPath() + L"/Screenshot/";
    ASSERT_EQ(path.substr(0, folder.size()), folder);
    const std::wstring name = path.substr(folder.size());
    EXPECT_TRUE(std::regex_match(name, std::wregex(LR"(20\d{6}-\d{6}-\d{3}\.png)")))
        << std::string(name.begin(), name.end());
}

} // namespace
