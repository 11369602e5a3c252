// Crash recovery: unsaved work is copied to the state folder while Tessel runs; after the
// program was killed, the next start offers the copy back, as changes of the file it came from.

#include <gtest/gtest.h>

#include <signal.h>

#include <memory>
#include <thread>

#include "TesselSession.hpp"

namespace tessel_e2e {
namespace {

TEST(Recovery, AStrokeSurvivesSigkillAndIsOfferedAtTheNextStart) {
    const fs::path state = fs::temp_directory_path() / ("tessel-state-" + std::to_string(getpid()));
    // Removed however the test ends.
    const std::unique_ptr<const fs::path, void (*)(const fs::path*)> cleanup(&state, [](const fs::path* folder) {
        std::error_code ignored;
        fs::remove_all(*folder, ignored);
    });
    const fs::path copy = state / "tessel" / "recovery.png";
    const std::string stroke = LineOp(20, 100, 100, 30, 3);
    fs::create_directories(state);
    const fs::path picture = state / "kept.png";
    MakePicture(picture, {}); // white, 128 × 128
    {
        SessionOptions options;
        options.stateHome = state;
        options.arguments = {picture.string()};
        TesselSession tessel(options);
        ASSERT_TRUE(tessel.ready()) << tessel.output();
        tessel.tap("Right", 2);
        tessel.drag({tessel.atCanvas(20, 100), tessel.atCanvas(100, 30)});
        // The copy is written within the recovery interval (30 s) of the change.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (Decode(copy) != ExpectedCanvas({stroke}) && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
        }
        ASSERT_EQ(Decode(copy), ExpectedCanvas({stroke}));
        ASSERT_EQ(tessel.kill(SIGKILL), 128 + SIGKILL);
    }
    {
        SessionOptions options;
        options.stateHome = state;
        options.questionAtStart = true;
        TesselSession tessel(options);
        ASSERT_TRUE(tessel.ready()) << tessel.output();
        ASSERT_TRUE(tessel.answerBox("Tessel", "alt+y", false));
        ASSERT_TRUE(tessel.waitForCanvas(std::chrono::steady_clock::now() + std::chrono::seconds(60)));
        tessel.focus(); // the keyboard went to the question, and with no window manager it stays there
        EXPECT_EQ(tessel.grabCanvas(), ExpectedCanvas({stroke}));
        EXPECT_EQ(tessel.title(), "*kept.png - Tessel") << "restored work is unsaved work of the file it came from";
        tessel.send("Escape");
        ASSERT_TRUE(tessel.answerBox("Tessel", "alt+n", false));
        EXPECT_EQ(tessel.waitForExit(30000), 0) << tessel.output();
        EXPECT_FALSE(fs::exists(copy)) << "a normal end removes the copy";
    }
}

} // namespace
} // namespace tessel_e2e
