/*
 * Runs the test application as a process of its own and judges it by what it leaves behind:
 * screenshots, a frame count, its log and its exit code. Each test writes engine/config.ini before
 * RunApp starts the application, and environment variables choose what it does. Where a test has
 * to act during the run, a callback presses keys, dismisses boxes or creates the quit file. The
 * results are checked after RunApp has returned.
 */
#include "runtime_e2e/AppRunner.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <thread>

namespace fs = std::filesystem;

namespace {

const std::map<std::string, std::string> kEnvNone;

// Has to match the logged message word for word: one test looks for it and another for its
// absence, and the second would prove nothing if the wording drifted apart.
const char* const kChurnText = "アセットの生成と破棄を大量に繰り返しています。コードが間違っている可能性があります。"
                               "この動作が意図的であり、アプリを終了させたくない場合は engine/config.ini の [Asset] "
                               "bEnableWarning を false に設定してください。";

// Only the two switches under test vary. WARP is Direct3D's software rasteriser, so the driver
// type asked for does not depend on a graphics card.
std::string Config(bool saveScreenshot, bool churnWarning) {
    return std::string("[Window]\nbDisplaySplash = false\nbSaveScreenshot = ") + (saveScreenshot ? "true" : "false") +
        "\n[Asset]\nbEnableWarning = " + (churnWarning ? "true" : "false") + "\n[D3D11]\neDriverType = WARP\n";
}

// Polls every 50 ms, up to 400 times by default. The time the condition itself takes is not
// counted.
bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 20000) {
    for (int waited = 0; waited < timeoutMs; waited += 50) {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // One more look, since the condition may have come true during the last sleep.
    return condition();
}

// Pixels of a PNG decoded by ImageMagick (an independent decoder), as RGBA bytes.
std::string DecodeRGBA(const fs::path& png, int& width, int& height) {
    const std::string size = appruns::Shell("identify -format '%w %h' '" + png.string() + "' 2>/dev/null");
    // When ImageMagick cannot read the file there are no two numbers to scan, and the empty result
    // fails the caller's size checks.
    if (std::sscanf(size.c_str(), "%d %d", &width, &height) != 2)
        return {};
    // The raw pixels are written next to the picture, with .rgba added to its name, so decoding
    // adds a file to that folder.
    const fs::path raw = png.string() + ".rgba";
    appruns::Shell("convert '" + png.string() + "' -depth 8 'rgba:" + raw.string() + "' 2>/dev/null");
    std::ifstream in(raw, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The frame the application draws: background (10, 20, 30) and the pattern magnified 4 times
// at (8, 8), opaque.
void ExpectApplicationFrame(const fs::path& png) {
    int width = 0, height = 0;
    const std::string rgba = DecodeRGBA(png, width, height);
    ASSERT_EQ(width, 640) << png;
    ASSERT_EQ(height, 480) << png;
    ASSERT_EQ(rgba.size(), static_cast<std::size_t>(width * height * 4));
    // Stops after five wrong pixels, so that a wholly wrong picture does not flood the report.
    int mismatches = 0;
    for (int y = 0; y < height && mismatches < 5; ++y) {
        for (int x = 0; x < width && mismatches < 5; ++x) {
            int r = 10, g = 20, b = 30;
            if (x >= 8 && x < 8 + 64 && y >= 8 && y < 8 + 64) {
                // Each step of 4 pixels is one texel, 16 levels brighter than the last: x = 21
                // gives 13 / 4 = 3, so red is 48. Green does the same down the rows.
                r = (x - 8) / 4 * 16;
                g = (y - 8) / 4 * 16;
                b = 200;
            }
            // Read as unsigned, because with a signed char an alpha of 255 would compare as -1.
            const auto* p = reinterpret_cast<const unsigned char*>(rgba.data()) + (y * width + x) * 4;
            if (p[0] != r || p[1] != g || p[2] != b || p[3] != 255) {
                ++mismatches;
                ADD_FAILURE() << png.filename() << " pixel (" << x << ", " << y << ") is " << int(p[0]) << " "
                              << int(p[1]) << " " << int(p[2]) << " " << int(p[3]) << ", expected " << r << " " << g
                              << " " << b << " 255";
            }
        }
    }
}

// Print Screen held until a frame has taken it and the frame after it is on the screen, then
// released the same way.
void PressPrintScreen(const std::string& window) {
    // Key down and key up are sent separately with a sync after each; sent together, both could
    // fall between two frames.
    appruns::Shell("xdotool windowfocus --sync " + window + " 2>/dev/null; xdotool keydown Print");
    EXPECT_TRUE(appruns::SyncApp(window)) << "the key was taken";
    appruns::Shell("xdotool keyup Print");
    EXPECT_TRUE(appruns::SyncApp(window)) << "the release was taken";
}

int FramesRun(const appruns::AppFolder& folder) {
    // Stays -1 when the file cannot be opened, which differs from a run of 0 frames.
    int frames = -1;
    std::ifstream(folder.path() / "frames.txt") >> frames;
    return frames;
}

TEST(Screenshots, ByFunctionAndByPrintScreenMatchTheDrawnFrame) {
    appruns::AppFolder folder("profiler-shot");
    folder.write("engine/config.ini", Config(true, true));
    // Makes sure that a folder found later was created by this run.
    ASSERT_FALSE(fs::exists(folder.path() / "Screenshot"));

    const fs::path apiShot = folder.path() / "shot_api.png";
    const fs::path shotFolder = folder.path() / "Screenshot";
    const auto run = appruns::RunApp(folder, {{"PROFILER_APP_SHOT", "5"}}, [&](int) {
        const std::string window = appruns::WaitForWindow("ProfilerTest");
        ASSERT_FALSE(window.empty());
        // The picture asked for by function has to be there before the key is pressed, so the two
        // requests do not overlap.
        EXPECT_TRUE(WaitFor([&] { return fs::exists(apiShot); }));
        PressPrintScreen(window);
        // The picture is written while the frame after the key's snapshot is presented.
        EXPECT_TRUE(fs::exists(shotFolder) && !fs::is_empty(shotFolder));
        // Creating this file is how the test asks the application to end; no frame limit is passed
        // to this run.
        std::ofstream(folder.path() / "quit") << "";
    });
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 0) << run.standardError;

    ExpectApplicationFrame(apiShot);

    ASSERT_TRUE(fs::is_directory(shotFolder)); // created by the first screenshot of the run
    std::vector<fs::path> shots;
    for (const auto& entry : fs::directory_iterator(shotFolder))
        shots.push_back(entry.path());
    // Counted before the picture is decoded, because decoding leaves an .rgba file in the same
    // folder.
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_TRUE(std::regex_match(shots[0].filename().string(), std::regex(R"(20\d{6}-\d{6}-\d{3}\.png)"))) << shots[0];
    ExpectApplicationFrame(shots[0]);
}

TEST(Screenshots, PrintScreenDoesNothingWhenNotEnabled) {
    appruns::AppFolder folder("profiler-noshot");
    folder.write("engine/config.ini", Config(false, true));
    const auto run = appruns::RunApp(folder, kEnvNone, [&](int) {
        const std::string window = appruns::WaitForWindow("ProfilerTest");
        ASSERT_FALSE(window.empty());
        // The same key press as in the test above, with bSaveScreenshot off, so a missing folder
        // can be put down to the setting.
        PressPrintScreen(window);
        std::ofstream(folder.path() / "quit") << "";
    });
    EXPECT_EQ(run.exitCode, 0) << run.standardError;
    EXPECT_FALSE(fs::exists(folder.path() / "Screenshot"));
}

TEST(AssetChurn, ATextureMadeAndReleasedEveryFrameEndsTheLoopAtTheThirtiethFrame) {
    appruns::AppFolder folder("profiler-churn");
    folder.write("engine/config.ini", Config(false, true));
    // Up to 200 frames are asked for, so a count of 30 comes from the guard and not from the
    // limit. The callback closes the error box, which nobody else is there to answer.
    const auto run = appruns::RunApp(folder, {{"PROFILER_APP_CHURN", "1"}, {"PROFILER_APP_FRAMES", "200"}},
                                     [](int pid) { appruns::DismissBoxes(pid, "Orbel アセットエラー"); });
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 0) << run.standardError;
    // Frame 1 of the loop creates the first temporary texture; the guard stops at the end of
    // the 30th churning frame, so the 31st call of System::Update returns false.
    EXPECT_EQ(FramesRun(folder), 30);
    const int entry = appruns::FindEntry(run, kChurnText);
    // On failure only the last 3000 characters of the log are shown.
    ASSERT_GE(entry, 0) << run.log.substr(run.log.size() > 3000 ? run.log.size() - 3000 : 0);
    EXPECT_EQ(run.entries[entry].first, "error");
}

TEST(AssetChurn, RunsOnWhenTheWarningIsDisabled) {
    appruns::AppFolder folder("profiler-churn-off");
    folder.write("engine/config.ini", Config(false, false));
    // 80 frames go well past the 30 at which the guard would stop the loop, so reaching the limit
    // shows that it is off.
    const auto run = appruns::RunApp(folder, {{"PROFILER_APP_CHURN", "1"}, {"PROFILER_APP_FRAMES", "80"}});
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 0) << run.standardError;
    EXPECT_EQ(FramesRun(folder), 80);
    // A negative index means the message was not found.
    EXPECT_LT(appruns::FindEntry(run, kChurnText), 0);
}

} // namespace
