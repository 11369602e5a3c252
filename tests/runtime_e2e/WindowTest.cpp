/*
 * Runs the test application and checks the window sizes that it reports in its trace. Sizes turns
 * the trace lines into records in trace order, the tests compare these with the expected sizes,
 * and StateChanges condenses them for a failure message. The first test also asks the X server for
 * the geometry, in the callback given to RunApp; the second follows the window through maximizing
 * and a change of style.
 */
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

// A line counts only when sscanf fills all four fields, so other trace lines, such as the
// "restyled" one, are skipped. With no match the result is empty, which callers must rule out
// before using front().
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

// The frames at which the recorded size or maximized flag changed, for failure messages.
std::string StateChanges(const std::vector<SizeSeen>& sizes) {
    std::ostringstream out;
    const SizeSeen* last = nullptr;
    for (const SizeSeen& s : sizes) {
        // The first record has no predecessor and is printed as the starting state.
        if (last == nullptr || s.width != last->width || s.height != last->height || s.maximized != last->maximized) {
            out << "\n  frame " << s.frame << ": " << s.width << " x " << s.height << " max " << s.maximized;
        }
        last = &s;
    }
    return out.str();
}

TEST(Window, ConfiguredClientSize) {
    AppFolder folder("size");
    folder.writeConfig("bDisplaySplash = false\niWidth = 320\niHeight = 200");
    std::string geometry;
    const AppRun run = RunApp(folder, {{"RUNTIME_TEST_APP_FRAMES", "40"}}, [&](int) {
        const std::string id = WaitForWindow("^Orbel App$");
        // tr turns each newline into a space, hence the trailing space in the expected "320 200 ".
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
                               // restyled 30 frames after the maximized size arrives; a window
                               // manager on a busy machine has up to 3000 frames to answer
                               {"RUNTIME_TEST_APP_RESTYLE_AFTER_GROWTH", "30"},
                               {"RUNTIME_TEST_APP_RESTYLE", "3000"},
                               {"RUNTIME_TEST_APP_RESTYLE_TYPE", "3"},
                               {"RUNTIME_TEST_APP_FRAMES", "3020"}});
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 0);
    const auto sizes = Sizes(run);
    ASSERT_GE(sizes.size(), 40u);
    EXPECT_EQ(sizes.front().width, 640);
    EXPECT_EQ(sizes.front().height, 480);
    // The desktop reports the maximized flag and the new size separately: the flag may reach a
    // frame before the size does, but once the size has grown it stays with the flag.
    int restyledMax = -1;
    int restyledType = -1;
    int restyledAt = 0;
    // Without a "restyled" line restyledAt stays 0, so the loop below examines no frame and the
    // check of grew fails.
    for (const std::string& line : run.trace) {
        std::sscanf(line.c_str(), "restyled max %d type %d at %d", &restyledMax, &restyledType, &restyledAt);
    }
    bool grew = false;
    for (const SizeSeen& s : sizes) {
        if (s.frame > 10 && s.frame <= restyledAt && s.maximized == 1) {
            const bool grown = s.width > 640 && s.height > 480;
            // grew is tested before it is updated: 640 x 480 with the flag set passes at first,
            // but fails once a frame such as 1280 x 700 has set grew.
            if (grew) {
                EXPECT_TRUE(grown) << "frame " << s.frame << ": " << s.width << " x " << s.height;
            }
            EXPECT_LE(s.width, 1280);
            grew = grew || grown;
        }
    }
    EXPECT_TRUE(grew) << "the maximized size reached the state record; states seen:" << StateChanges(sizes);
    ASSERT_GT(restyledAt, 10) << "the style was set again";
    EXPECT_EQ(restyledMax, 0) << "restyling restores the window first";
    EXPECT_EQ(restyledType, 3);
}

} // namespace
} // namespace appruns
