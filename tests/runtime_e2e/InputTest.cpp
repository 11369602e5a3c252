/*
 * Sends real keys, wheel steps and focus changes to the running application through xdotool, then
 * checks frame by frame what it reports having read. In the first test the driver waits after
 * nearly every command until a frame has taken the input in, so the expected counts depend on the
 * order of the steps. Once the run has ended, Frames turns the trace lines into a list of frames,
 * and the checks count tokens in it and compare neighbouring frames. The second test lets the
 * application end by itself and matches its trace lines directly.
 */
#include "AppRunner.hpp"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <sstream>
#include <thread>

namespace appruns {
namespace {

struct Frame {
    int number = 0;
    bool focused = false;
    int wheel = 0;
    std::set<std::string> tokens; // C<code>, P<code>, R<code>, CtrlC
    std::vector<int> text;
};

// Relies on the order of the trace: an "input" or "text" line belongs to the last "frame" line
// before it, and its own number is read but not compared. Input or text before the first frame is
// dropped.
std::vector<Frame> Frames(const AppRun& run) {
    std::vector<Frame> frames;
    for (const std::string& line : run.trace) {
        std::istringstream in(line);
        std::string kind;
        in >> kind;
        if (kind == "frame") {
            Frame f;
            std::string word;
            in >> f.number;
            while (in >> word) {
                if (word == "focus") {
                    int v = 0;
                    in >> v;
                    f.focused = v != 0;
                }
            }
            frames.push_back(f);
        } else if (kind == "input" && !frames.empty()) {
            Frame& f = frames.back();
            std::string word;
            int n = 0;
            in >> n >> word >> f.wheel;
            while (in >> word) {
                // The capital first letter picks out the key tokens, CtrlC included; labels such
                // as "pos" and "delta" and their numbers are passed over.
                if (word[0] == 'C' || word[0] == 'P' || word[0] == 'R') {
                    f.tokens.insert(word);
                }
            }
        } else if (kind == "text" && !frames.empty()) {
            int n = 0, c = 0;
            in >> n;
            while (in >> c) {
                frames.back().text.push_back(c);
            }
        }
    }
    return frames;
}

int CountFrames(const std::vector<Frame>& frames, const std::string& token) {
    int n = 0;
    for (const Frame& f : frames) {
        // The tokens are a set, so a frame adds at most 1 however often its lines repeat the
        // token.
        n += f.tokens.count(token) ? 1 : 0;
    }
    return n;
}

TEST(RealInput, KeysWheelCombinationsAndFocusLoss) {
    AppFolder folder("input");
    folder.writeConfig("bDisplaySplash = false");
    const AppRun run = RunApp(folder, {{"RUNTIME_TEST_APP_TRACE_KEYS", "1"}}, [](int) {
        const std::string id = WaitForWindow("^Orbel App$");
        // Returning only after a presented frame keeps a key press and its release from falling
        // into the same frame.
        const auto step = [&id](const std::string& command) {
            Shell(command);
            EXPECT_TRUE(SyncApp(id)) << command;
        };
        step("xdotool windowfocus --sync " + id);
        // Held across two snapshots at least.
        step("xdotool keydown a");
        // Sends no input; it only waits for one more frame while A is down, which gives the second
        // P65 expected below.
        step("true");
        step("xdotool keyup a");
        // Held long enough to be seen by a snapshot.
        step("xdotool keydown ctrl");
        step("xdotool keydown c");
        step("xdotool keyup c keyup ctrl");
        step("xdotool mousemove --window " + id + " 100 100");
        // Button 5 is a wheel step down in X.
        step("xdotool click --repeat 3 --delay 1 5");
        step("xdotool keydown b");
        // Focus goes to the desktop while B is still held.
        const std::string root = Shell("xwininfo -root | awk '/Window id/ {print $4}'");
        step("xdotool windowfocus " + root);
        step("xdotool windowfocus --sync " + id + " keyup b");
        // Not a step: Escape ends the application, so no later frame could answer the wait.
        Shell("xdotool key Escape");
    });
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 0);
    const std::vector<Frame> frames = Frames(run);
    ASSERT_GT(frames.size(), 20u);

    // A held key: clicked in exactly one frame, pressed while held, released the frame after.
    EXPECT_EQ(CountFrames(frames, "C65"), 1);
    EXPECT_GE(CountFrames(frames, "P65"), 2);
    EXPECT_EQ(CountFrames(frames, "R65"), 1);
    for (std::size_t i = 1; i < frames.size(); ++i) {
        if (frames[i].tokens.count("R65")) {
            EXPECT_TRUE(frames[i - 1].tokens.count("P65")) << "released right after the last pressed frame";
            EXPECT_FALSE(frames[i].tokens.count("P65"));
        }
    }

    // Ctrl+C as a combination, 'c' being the key 0x43.
    EXPECT_EQ(CountFrames(frames, "CtrlC"), 1);
    for (const Frame& f : frames) {
        if (f.tokens.count("CtrlC")) {
            EXPECT_TRUE(f.tokens.count("C67"));
            EXPECT_TRUE(f.tokens.count("P17"));
        }
    }

    // Three wheel steps toward the user.
    int wheel = 0;
    for (const Frame& f : frames) {
        // Checked per frame because a sum alone could hide a wrong sign: 4 and -1 also make 3.
        EXPECT_GE(f.wheel, 0);
        wheel += f.wheel;
    }
    EXPECT_EQ(wheel, 3);

    // Typed characters: 'a', then Ctrl+C as character 3.
    std::vector<int> typed;
    for (const Frame& f : frames) {
        typed.insert(typed.end(), f.text.begin(), f.text.end());
    }
    EXPECT_NE(std::find(typed.begin(), typed.end(), 'a'), typed.end());
    // Control characters are the letter's code less 64, so C, 67, gives 3.
    EXPECT_NE(std::find(typed.begin(), typed.end(), 3), typed.end());

    // B held across the focus loss reads released once the window is unfocused.
    bool sawUnfocusedRelease = false;
    for (std::size_t i = 1; i < frames.size(); ++i) {
        if (!frames[i].focused) {
            EXPECT_FALSE(frames[i].tokens.count("P66")) << "frame " << frames[i].number;
            // The release must directly follow a frame with B pressed, so unfocused frames without
            // that change leave the flag alone.
            if (frames[i - 1].tokens.count("P66") && frames[i].tokens.count("R66")) {
                sawUnfocusedRelease = true;
            }
        }
    }
    EXPECT_TRUE(sawUnfocusedRelease);
    EXPECT_GE(FindEntry(run, "System::Update() : ExitEvent EscapeKey"), 0);
}

// The first frame starts from where the pointer is: it reads no move from (0, 0) to there.
TEST(RealInput, TheFirstFrameReadsNoMove) {
    // Placed before the start, so that a first frame measuring from (0, 0) would show a large
    // delta.
    Shell("xdotool mousemove --sync 900 700");
    AppFolder folder("first-frame");
    folder.writeConfig("bDisplaySplash = false");
    const AppRun run = RunApp(folder, {{"RUNTIME_TEST_APP_TRACE_KEYS", "1"}, {"RUNTIME_TEST_APP_FRAMES", "3"}});
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 0);
    // Coordinates may be negative, as the pointer can be left of or above the client area.
    const std::regex firstInput(R"(^input 1 .* pos (-?\d+),(-?\d+) delta (-?\d+),(-?\d+))");
    bool found = false;
    for (const std::string& line : run.trace) {
        std::smatch m;
        if (std::regex_search(line, m, firstInput)) {
            found = true;
            // At position 0,0 a delta of 0,0 would prove nothing.
            EXPECT_FALSE(m[1] == "0" && m[2] == "0") << "the pointer is away from the client origin: " << line;
            EXPECT_EQ(m[3].str() + "," + m[4].str(), "0,0") << line;
        }
    }
    EXPECT_TRUE(found) << "no input line for the first frame";
}

} // namespace
} // namespace appruns
