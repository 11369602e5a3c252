// Presentation on the virtual display, in whichever driver mode the run is in (the software
// device as WARP, or taken as the hardware one with ORB_GL_SOFTWARE_AS_HARDWARE=1, which
// multisamples): a resized window is painted whole in the frames after the resize, a
// full-screen start at a size the display has no mode for shows the picture over the whole
// screen, and the splash is centred while start-up runs and gone after the first frame.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "runtime_e2e/AppRunner.hpp"

namespace {

using namespace appruns;
namespace fs = std::filesystem;

// The tests compare against these numbers and never ask the X server for its size, so the virtual
// display has to run at exactly 1280 × 1024. With the splash size below they give the expected
// splash corner: (1280 - 320) / 2 = 480 and (1024 - 160) / 2 = 432.
constexpr int ScreenWidth = 1280;
constexpr int ScreenHeight = 1024;
constexpr int SplashWidth = 320; // engine/splash.png
constexpr int SplashHeight = 160;

// One reading of a window by xwininfo, with x and y counted from the screen's corner, so they can
// be passed to the screen check as they are. A default one is not viewable and has no size.
struct Geometry {
    std::string id;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool viewable = false;
};

// Reads the number after the first occurrence of the label; atoi skips the blanks after the colon
// and stops at the first character that is no digit. A label that is not in the text gives -1,
// which no width or height in these tests equals.
int Field(const std::string& text, const std::string& name) {
    const auto at = text.find(name);
    return at == std::string::npos ? -1 : std::atoi(text.c_str() + at + name.size());
}

// All values come from a single xwininfo call, so they belong to the same moment. For a window
// that no longer exists the error text is dropped, the numbers become -1 and viewable is false, so
// a caller that polls simply sees no match.
Geometry ReadGeometry(const std::string& id) {
    const std::string info = Shell("xwininfo -id " + id + " 2>/dev/null");
    return {id, Field(info, "Absolute upper-left X:"), Field(info, "Absolute upper-left Y:"), Field(info, "Width:"),
            Field(info, "Height:"), info.find("IsViewable") != std::string::npos};
}

// The mapped top-level windows of the splash picture's size.
std::vector<Geometry> SplashWindows() {
    std::vector<Geometry> found;
    std::istringstream tree(Shell("xwininfo -root -children 2>/dev/null"));
    // Child windows are listed one to a line with the hexadecimal id first. The header lines carry
    // their ids further to the right, after words, and so do not match.
    const std::regex child(R"re(^\s*(0x[0-9a-f]+) )re");
    std::string line;
    while (std::getline(tree, line)) {
        std::smatch m;
        if (!std::regex_search(line, m, child)) {
            continue;
        }
        const Geometry g = ReadGeometry(m[1].str());
        // A window can disappear between the listing and its own reading; it then reads as not
        // viewable and drops out here.
        if (g.viewable && g.width == SplashWidth && g.height == SplashHeight) {
            found.push_back(g);
        }
    }
    return found;
}

// Polls every 50 ms until the condition holds or the time is up. Several callers assign captured
// variables inside the condition, so after a timeout those variables hold what the last poll saw
// and can go into the failure message.
template <typename Condition>
bool WaitUntil(Condition condition, int seconds = 60) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        if (condition()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // One more try after the deadline, so that a condition that came true during the last sleep
    // still counts.
    return condition();
}

// "canvas-misses background-misses" for the area of the screen, the canvas given in the
// area's pixels (see screen_check.py).
std::string CheckScreen(int x, int y, int w, int h, int cx, int cy, int cw, int ch) {
    std::ostringstream command;
    command << "/usr/bin/python3 " << GRAPHICS_E2E_DIR << "/screen_check.py " << x << ' ' << y << ' ' << w << ' '
            << h << ' ' << cx << ' ' << cy << ' ' << cw << ' ' << ch;
    std::string out = Shell(command.str());
    // The script's closing newline is removed so that callers can compare the whole answer with "0
    // 0". A script that printed nothing gives an empty string, which fails that comparison too.
    while (!out.empty() && out.back() == '\n') {
        out.pop_back();
    }
    return out;
}

// Used for failure messages only. Any value other than exactly "1", and an unset variable, is
// reported as WARP.
const char* Mode() {
    const char* value = std::getenv("ORB_GL_SOFTWARE_AS_HARDWARE");
    return value != nullptr && std::string(value) == "1" ? "software taken as hardware" : "software as WARP";
}

// Creates an empty file named stop in the application's folder, which is how a test asks the run
// to end. Each callback gets here on its failure paths too; otherwise the run would have to end by
// its time limit.
void Stop(const AppFolder& folder) { std::ofstream(folder.path() / "stop") << ""; }

// Problems are collected in a list and checked after the run. An ASSERT inside the callback would
// return from it at once and skip the Stop call.
TEST(Present, ResizedWindowIsPaintedWholeInTheNextFrames) {
    AppFolder folder("present_resize");
    folder.writeConfig("iWidth = 400\niHeight = 300\nbDisplaySplash = false", "Hardware");
    std::vector<std::string> failures;
    const AppRun run = RunApp(folder, {{"PRESENT_APP_SIZEABLE", "1"}}, [&](int) {
        const std::string id = WaitForWindow("^PresentApp$");
        if (id.empty() || !SyncApp(id)) {
            failures.push_back("the window did not come up");
            Stop(folder);
            return;
        }
        // Larger, smaller, and a size that is no multiple of anything before.
        const std::pair<int, int> sizes[] = {{640, 480}, {320, 240}, {517, 389}};
        for (const auto& [w, h] : sizes) {
            // The resize is only a request to the X server, so the new size has to be polled for
            // before the application is asked for a frame and the screen is read. Reading earlier
            // could catch pixels of the old size.
            Shell("xdotool windowsize " + id + " " + std::to_string(w) + " " + std::to_string(h));
            Geometry g;
            const bool resized = WaitUntil([&] {
                // Kept outside the lambda because the position of the last poll is needed below to
                // find the window on the screen.
                g = ReadGeometry(id);
                return g.width == w && g.height == h;
            });
            if (!resized || !SyncApp(id)) {
                failures.push_back("no frame after the resize to " + std::to_string(w) + "x" + std::to_string(h));
                continue;
            }
            // The canvas is expected in the middle half of the window, with integer division as in
            // the call: 640 × 480 gives a canvas of 320 × 240 at (160, 120), and 517 × 389 gives
            // 258 × 194 at (129, 97).
            const std::string seen = CheckScreen(g.x, g.y, w, h, w / 4, h / 4, w / 2, h / 2);
            if (seen != "0 0") {
                failures.push_back(std::to_string(w) + "x" + std::to_string(h) + ": " + seen);
            }
        }
        Stop(folder);
    });
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 0) << run.standardError;
    EXPECT_TRUE(failures.empty()) << Mode() << ": " << ::testing::PrintToString(failures);
}

TEST(Present, FullScreenStartAtASizeWithoutDisplayModeFillsTheScreen) {
    AppFolder folder("present_fullscreen");
    folder.writeConfig("iWidth = 640\niHeight = 480\nbFullscreen = true\nbDisplaySplash = false", "Hardware");
    // Stays as it is when the window never comes up, so the failure message tells that case from a
    // wrong picture.
    std::string seen = "not checked";
    const AppRun run = RunApp(folder, {}, [&](int) {
        const std::string id = WaitForWindow("^PresentApp$");
        if (!id.empty() && SyncApp(id)) {
            // The 640 × 480 frame over the 1280 × 1024 screen: the canvas in the middle half.
            seen = CheckScreen(0, 0, ScreenWidth, ScreenHeight, ScreenWidth / 4, ScreenHeight / 4, ScreenWidth / 2,
                               ScreenHeight / 2);
        }
        Stop(folder);
    });
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 0) << run.standardError;
    EXPECT_EQ(seen, "0 0") << Mode();
}

// The name becomes part of both the application folder's name and the test's name, so it must keep
// to letters, digits and underscores. The window text is the block of config lines that decides
// between a window and full screen.
struct SplashCase {
    const char* name;
    const char* window;
};

// The desktop behind the splash: green, so that what shows through can be told from black.
constexpr const char* Backdrop = "64,192,64";

// Writes a 64 × 64 picture of the backdrop colour and has ImageMagick tile it over the root
// window. It must run before the application starts, since the splash is checked against what lies
// behind it.
void PaintBackdrop(const fs::path& folder) {
    const std::string file = (folder / "backdrop.png").string();
    Shell("/usr/bin/python3 -c \"import sys; from PIL import Image; Image.new('RGB', (64, 64), (" +
          std::string(Backdrop) + ")).save(sys.argv[1])\" " + file + " && display -window root " + file);
}

class SplashTest : public ::testing::TestWithParam<SplashCase> {};

// Two files keep the test and the application in step: the application writes "holding" before its
// first frame, and the test writes "go" once it has looked at the splash. Without the hold the
// splash could be gone before the first poll.
TEST_P(SplashTest, CentredDuringStartAndGoneAfterTheFirstFrame) {
    AppFolder folder(std::string("present_splash_") + GetParam().name);
    PaintBackdrop(folder.path());
    folder.writeConfig(std::string(GetParam().window) + "\nbDisplaySplash = true", "Hardware");
    std::vector<Geometry> during;
    // Starts with one dummy entry, so that a run in which the window never came up fails the final
    // check for an empty list.
    std::vector<Geometry> after = {Geometry{}};
    std::string shownPicture;
    const AppRun run = RunApp(folder, {{"PRESENT_APP_HOLD", "1"}}, [&](int) {
        // The application holds its first frame: start-up has shown the splash.
        WaitUntil([&] { return fs::exists(folder.path() / "holding"); });
        // The result is not used: if the splash is never single and centred at (480, 432), the
        // last list found stays in the variable and the checks after the run report it.
        WaitUntil([&] {
            during = SplashWindows();
            return during.size() == 1 && during[0].x == (ScreenWidth - SplashWidth) / 2 &&
                during[0].y == (ScreenHeight - SplashHeight) / 2;
        });
        if (during.size() == 1) {
            // GRAPHICS_E2E_DIR is a string literal that joins with its neighbours. The script's
            // picture mode gets the splash's corner, the picture file and the backdrop colour,
            // which it needs for the places where the desktop shows through.
            shownPicture = Shell("/usr/bin/python3 " GRAPHICS_E2E_DIR "/screen_check.py picture " +
                                 std::to_string(during[0].x) + " " + std::to_string(during[0].y) + " " +
                                 (folder.path() / "engine" / "splash.png").string() +
                                 " " + Backdrop);
        }
        // Only now may the first frame come, because it takes the splash away and the picture
        // check above needs it on the screen.
        std::ofstream(folder.path() / "go") << "";
        const std::string id = WaitForWindow("^PresentApp$");
        if (!id.empty() && SyncApp(id)) {
            // Polled, because the splash window may still be listed for a moment after the
            // application has answered.
            WaitUntil([&] {
                after = SplashWindows();
                return after.empty();
            });
        }
        Stop(folder);
    });
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 0) << run.standardError;
    // An ASSERT, because the lines below index the first entry.
    ASSERT_EQ(during.size(), 1u) << "no splash window while start-up ran";
    EXPECT_EQ(during[0].x, (ScreenWidth - SplashWidth) / 2);
    EXPECT_EQ(during[0].y, (ScreenHeight - SplashHeight) / 2);
    // The picture over the desktop, cleanly cut: its pixels at least half opaque in their own
    // colours, the desktop through the rest.
    EXPECT_EQ(shownPicture.substr(0, shownPicture.find(' ')), "0") << shownPicture;
    EXPECT_TRUE(after.empty()) << "the splash stayed after the first frame (" << Mode() << ")";
}

// The window's icon as the desktop reads it: 32 × 32 ARGB words, top row first.
std::vector<unsigned long> WindowIcon(const std::string& id) {
    // The format 32c makes xprop print the property as unsigned 32-bit numbers with commas between
    // them. The first two are the width and the height, so a 32 × 32 icon gives 2 + 1024 = 1026
    // words.
    const std::string text = Shell("xprop -id " + id + " -f _NET_WM_ICON 32c _NET_WM_ICON 2>/dev/null");
    std::vector<unsigned long> words;
    const auto eq = text.find(" = ");
    // A window without the property has no " = " in the answer; the empty list then fails the
    // caller's size check.
    if (eq == std::string::npos) {
        return words;
    }
    std::istringstream list(text.substr(eq + 3));
    std::string word;
    while (std::getline(list, word, ',')) {
        words.push_back(std::stoul(word));
    }
    return words;
}

// The engine's icon file decoded by Pillow, as ARGB words.
std::vector<unsigned long> IconFileWords() {
    std::istringstream out(Shell("/usr/bin/python3 -c \"import sys; from PIL import Image; "
                                 "im = Image.open(sys.argv[1]).convert('RGBA'); "
                                 "print(' '.join(str(a << 24 | r << 16 | g << 8 | b) for r, g, b, a in im.getdata()))\" " +
                                 (fs::path(ORB_BIN_DIR) / "engine" / "icon.png").string()));
    std::vector<unsigned long> words;
    // Ends at the first word that cannot be read, so a script that failed gives an empty or short
    // list instead of an error here.
    for (unsigned long word = 0; out >> word;) {
        words.push_back(word);
    }
    return words;
}

TEST(Present, WindowIconIsTheEnginesUntilTheApplicationSetsOne) {
    const std::vector<unsigned long> file = IconFileWords();
    // Has to stop the test: with an empty expected list the std::equal below would compare nothing
    // and pass.
    ASSERT_EQ(file.size(), 32u * 32u);
    struct Case {
        const char* icon;
        std::vector<unsigned long> expected;
    };
    // The first case expects the engine's file, the second a plain icon set by the application:
    // 0xFF0AC81E is opaque with red 10, green 200 and blue 30, packed in the same order as the
    // words from the icon file.
    const Case cases[] = {{"0", file}, {"1", std::vector<unsigned long>(32 * 32, 0xFF0AC81Eul)}};
    for (const Case& c : cases) {
        AppFolder folder(std::string("present_icon_") + c.icon);
        folder.writeConfig("iWidth = 200\niHeight = 150\nbDisplaySplash = false", "Hardware");
        std::vector<unsigned long> seen;
        const AppRun run = RunApp(folder, {{"PRESENT_APP_ICON", c.icon}}, [&](int) {
            const std::string id = WaitForWindow("^PresentApp$");
            if (!id.empty() && SyncApp(id)) {
                seen = WindowIcon(id);
            }
            Stop(folder);
        });
        EXPECT_EQ(run.exitCode, 0) << run.standardError;
        // The size must be right before the comparison, since std::equal is given no end for the
        // second range and would read past a shorter list. The two words skipped there are the
        // width and the height.
        ASSERT_EQ(seen.size(), 2u + 32u * 32u) << "application icon " << c.icon;
        EXPECT_EQ(seen[0], 32u);
        EXPECT_EQ(seen[1], 32u);
        EXPECT_TRUE(std::equal(c.expected.begin(), c.expected.end(), seen.begin() + 2)) << "application icon " << c.icon;
    }
}

// Both starts expect the splash at the same place, because it is centred on the screen and not on
// the window that follows.
INSTANTIATE_TEST_SUITE_P(Starts, SplashTest,
                         ::testing::Values(SplashCase{"windowed", "iWidth = 400\niHeight = 300"},
                                           SplashCase{"fullscreen",
                                                      "iWidth = 640\niHeight = 480\nbFullscreen = true"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
