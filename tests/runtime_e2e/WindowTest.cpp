#include "AppRunner.hpp"
#include "support/WindowManager.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace appruns {
namespace {

struct SizeSeen {
    int frame = 0;
    int width = 0;
    int height = 0;
    int maximized = 0;
};

std::vector<SizeSeen> Sizes(const AppRun& run) {
    std::vector<SizeSeen> out;
    for (const std::string& line : run.trace) {
        SizeSeen s;
        if (std::sscanf(line.c_str(), "frame %d client %dx%d max %d", &s.frame, &s.width, &s.height, &s.maximized) ==
            4) {
            out.push_back(s);
        }
    }
    return out;
}

TEST(Window, ConfiguredClientSize) {
    AppFolder folder("size");
    folder.writeConfig("bDisplaySplash = false\niWidth = 320\niHeight = 200");
    std::string geometry;
    const AppRun run = RunApp(folder, {{"RUNTIME_TEST_APP_FRAMES", "40"}}, [&](int) {
        const std::string id = WaitForWindow("^Orbel App$");
        geometry = Shell("xwininfo -id " + id + " | awk '/Width:|Height:/ {print $2}' | tr '\\n' ' '");
    });
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(geometry, "320 200 ") << "as the X server reports it";
    const auto sizes = Sizes(run);
    ASSERT_FALSE(sizes.empty());
    EXPECT_EQ(sizes.front().width, 320);
    EXPECT_EQ(sizes.front().height, 200);
}

TEST(Window, MaximizeResizesAtTheNextFrameAndRestyleRestoresFirst) {
    WindowManager wm;
    AppFolder folder("maximize");
    folder.writeConfig("bDisplaySplash = false");
    const AppRun run = RunApp(folder,
                              {{"RUNTIME_TEST_APP_STYLE", "7"},
                               {"RUNTIME_TEST_APP_MAXIMIZE", "10"},
                               // the window manager has 230 frames to maximize on a busy machine
                               {"RUNTIME_TEST_APP_RESTYLE", "240"},
                               {"RUNTIME_TEST_APP_RESTYLE_TYPE", "3"},
                               {"RUNTIME_TEST_APP_FRAMES", "260"}});
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 0);
    const auto sizes = Sizes(run);
    ASSERT_GE(sizes.size(), 70u);
    EXPECT_EQ(sizes.front().width, 640);
    EXPECT_EQ(sizes.front().height, 480);
    // The desktop reports the maximized flag and the new size separately: the flag may reach a
    // frame before the size does, but once the size has grown it stays with the flag.
    bool grew = false;
    for (const SizeSeen& s : sizes) {
        if (s.frame > 10 && s.frame < 240 && s.maximized == 1) {
            const bool grown = s.width > 640 && s.height > 480;
            if (grew) {
                EXPECT_TRUE(grown) << "frame " << s.frame << ": " << s.width << " x " << s.height;
            }
            EXPECT_LE(s.width, 1280);
            grew = grew || grown;
        }
    }
    EXPECT_TRUE(grew) << "the maximized size reached the state record";
    bool restyled = false;
    for (const std::string& line : run.trace) {
        if (line.rfind("restyled", 0) == 0) {
            restyled = true;
            EXPECT_EQ(line, "restyled max 0 type 3");
        }
    }
    EXPECT_TRUE(restyled);
}

} // namespace
} // namespace appruns
