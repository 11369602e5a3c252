// The GUI sample driven with real X input on the virtual display. Every input step waits for
// the sample to take it into a frame and present that frame (the ORB_TEST_SYNC hand-shake);
// the widgets' places and what they reported are read from the state file the sample writes
// each frame, the console from a capture of the window.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "../runtime_e2e/AppRunner.hpp"

namespace {

namespace fs = std::filesystem;
using appruns::Shell;

struct Place {
    int x = 0, y = 0, w = 0, h = 0;
    int cx() const { return x + w / 2; }
    int cy() const { return y + h / 2; }
};

// What the sample has written so far.
struct State {
    std::map<std::string, Place> places;
    std::vector<std::pair<int, std::string>> events; // (frame, event)
    double scale = 1.0;

    int count(const std::string& event) const {
        int n = 0;
        for (const auto& e : events) {
            n += e.second == event ? 1 : 0;
        }
        return n;
    }
    int countStarting(const std::string& prefix) const {
        int n = 0;
        for (const auto& e : events) {
            n += e.second.rfind(prefix, 0) == 0 ? 1 : 0;
        }
        return n;
    }
    // The values of the events that start with the prefix, in order.
    std::vector<std::string> values(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const auto& e : events) {
            if (e.second.rfind(prefix, 0) == 0) {
                out.push_back(e.second.substr(prefix.size()));
            }
        }
        return out;
    }
};

class SampleRun {
public:
    explicit SampleRun(const std::string& name) : m_folder(name) {
        // The hardware driver: Mesa's software rasteriser counts as it with ORB_GL_SOFTWARE_AS_HARDWARE=1
        // (the multisampled path), and is taken as WARP otherwise.
        m_folder.writeConfig("bDisplaySplash = false\niWidth = 640\niHeight = 480", "Hardware");
        m_state = m_folder.path() / "state.txt";
        m_pid = ::fork();
        if (m_pid == 0) {
            ::chdir(m_folder.path().c_str());
            ::setenv("ORB_TEST_SYNC", "1", 1);
            std::freopen((m_folder.path() / "stderr.txt").c_str(), "w", stderr);
            ::execl(RUNTIME_TEST_APP, RUNTIME_TEST_APP, "--state", m_state.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        m_window = appruns::WaitForWindow("^Orbel GUI sample$", 60000);
        // The panel is laid out in the first frame; the GUI knows its place from the next one.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < deadline && read().places.count("panel") == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        if (!m_window.empty()) {
            step("xdotool windowfocus --sync " + m_window);
        }
    }
    ~SampleRun() { finish(); }

    // Ends the sample (Escape) and returns its log.
    std::string finish() {
        if (m_finished) {
            return {};
        }
        m_finished = true;
        if (!m_window.empty()) {
            Shell("xdotool windowfocus --sync " + m_window + " key Escape 2>/dev/null");
        }
        int status = 0;
        bool ended = false;
        for (int i = 0; i < 300 && !ended; ++i) {
            ended = ::waitpid(m_pid, &status, WNOHANG) == m_pid;
            if (!ended) {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
        }
        if (!ended) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, &status, 0);
        }
        // The window is gone from the display before the next run looks for its own.
        for (int i = 0; i < 100 && !appruns::WaitForWindow("^Orbel GUI sample$", 1).empty(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        if (::testing::Test::HasFailure()) {
            std::ifstream err(m_folder.path() / "stderr.txt");
            std::cerr << "the sample's standard error:\n" << err.rdbuf();
        }
        std::ifstream log(m_folder.path() / "gui_sample_log.html");
        std::stringstream text;
        text << log.rdbuf();
        return text.str();
    }

    bool ready() { return !m_window.empty() && read().places.count("panel") != 0; }
    const std::string& window() const { return m_window; }
    const fs::path& folder() const { return m_folder.path(); }

    // Runs an input command and waits until the sample has presented the frame that took it.
    void step(const std::string& command) {
        Shell(command);
        EXPECT_TRUE(appruns::SyncApp(m_window)) << command;
    }
    void moveTo(int x, int y) {
        step("xdotool mousemove --window " + m_window + " " + std::to_string(x) + " " + std::to_string(y));
    }
    void down() { step("xdotool mousedown 1"); }
    void up() { step("xdotool mouseup 1"); }
    void clickAt(int x, int y) {
        moveTo(x, y);
        down();
        up();
    }
    void clickOn(const std::string& widget) {
        const Place p = read().places.at(widget);
        clickAt(p.cx(), p.cy());
    }
    // A key pressed and released, each in a frame of its own.
    void key(const std::string& name) {
        step("xdotool keydown " + name);
        step("xdotool keyup " + name);
    }

    State read() const {
        State state;
        std::ifstream in(m_state);
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream words(line);
            std::string first;
            words >> first;
            if (first == "place") {
                std::string name;
                Place p;
                words >> name >> p.x >> p.y >> p.w >> p.h;
                state.places[name] = p;
            } else if (!first.empty() && std::isdigit(static_cast<unsigned char>(first[0]))) {
                std::string rest;
                std::getline(words, rest);
                if (!rest.empty() && rest[0] == ' ') {
                    rest.erase(0, 1);
                }
                if (rest.rfind("scale ", 0) == 0) {
                    state.scale = std::atof(rest.c_str() + 6);
                }
                state.events.emplace_back(std::atoi(first.c_str()), rest);
            }
        }
        return state;
    }

private:
    appruns::AppFolder m_folder;
    fs::path m_state;
    pid_t m_pid = -1;
    std::string m_window;
    bool m_finished = false;
};

bool SoftwareTakenAsHardware() {
    const char* value = std::getenv("ORB_GL_SOFTWARE_AS_HARDWARE");
    return value != nullptr && std::string(value) == "1";
}

TEST(GuiSample, AButtonReportsOneClickPerPressAndReleaseOverItAndNoneWhenReleasedOutside) {
    SampleRun run("button");
    ASSERT_TRUE(run.ready());
    run.clickOn("save");
    EXPECT_EQ(run.read().count("click save"), 1);
    run.clickOn("save");
    EXPECT_EQ(run.read().count("click save"), 2);

    // Pressed over it, released outside the panel: no click, and the program saw no click.
    const Place save = run.read().places.at("save");
    run.moveTo(save.cx(), save.cy());
    run.down();
    run.moveTo(500, 400);
    run.up();
    // Pressed over it, released over the other button.
    run.moveTo(save.cx(), save.cy());
    run.down();
    run.moveTo(run.read().places.at("open").cx(), save.cy());
    run.up();
    const State state = run.read();
    EXPECT_EQ(state.count("click save"), 2);
    EXPECT_EQ(state.count("click open"), 0);
    EXPECT_EQ(state.countStarting("program-click"), 0) << "clicks on the panel are the GUI's";

    // A click outside every panel is the program's.
    run.clickAt(500, 400);
    EXPECT_EQ(run.read().count("program-click 500 400"), 1);
}

TEST(GuiSample, AClickOnThePanelIsNoClickOfTheProgramAndTheGuiSaysItWantsTheMouse) {
    SampleRun run("panel");
    ASSERT_TRUE(run.ready());
    const Place panel = run.read().places.at("panel");
    // The padding at the panel's bottom right, on no widget.
    run.moveTo(panel.x + panel.w - 3, panel.y + panel.h - 3);
    EXPECT_EQ(run.read().count("wants-mouse 1"), 1);
    run.down();
    run.up();
    run.clickOn("title");
    run.clickOn("grid");
    const State state = run.read();
    EXPECT_EQ(state.countStarting("program-click"), 0);
    run.moveTo(600, 450);
    EXPECT_EQ(run.read().count("wants-mouse 0"), 1);
}

TEST(GuiSample, CheckBoxToggleAndRadioGroupChangeAsClicked) {
    SampleRun run("choices");
    ASSERT_TRUE(run.ready());
    run.clickOn("grid");
    run.clickOn("grid");
    run.clickOn("grid");
    EXPECT_EQ(run.read().values("check grid "), (std::vector<std::string>{"1", "0", "1"}));
    run.clickOn("preview");
    EXPECT_EQ(run.read().values("toggle preview "), (std::vector<std::string>{"0"}));
    run.clickOn("eraser");
    run.clickOn("fill");
    run.clickOn("fill");
    run.clickOn("pencil");
    EXPECT_EQ(run.read().values("radio tool "), (std::vector<std::string>{"1", "2", "0"}))
        << "choosing the chosen one again reports nothing";
    // The button that the check box enables.
    run.clickOn("gridsettings");
    EXPECT_EQ(run.read().count("click gridsettings"), 1);
    run.clickOn("grid");
    run.clickOn("gridsettings");
    EXPECT_EQ(run.read().count("click gridsettings"), 1) << "disabled again";
    run.clickOn("swatch3");
    run.clickOn("checker");
    EXPECT_EQ(run.read().count("swatch 3"), 1);
    EXPECT_EQ(run.read().count("texture checker"), 1);
    EXPECT_EQ(run.read().countStarting("program-click"), 0);
}

TEST(GuiSample, ASliderDraggedFromEndToEndCoversItsRangeAndClamps) {
    SampleRun run("slider");
    ASSERT_TRUE(run.ready());
    const State before = run.read();
    const Place pen = before.places.at("pen");
    const int track = static_cast<int>(140 * before.scale);
    run.moveTo(pen.x + 1, pen.cy());
    run.down();
    for (int x = pen.x + 20; x <= pen.x + track + 60; x += 20) {
        run.moveTo(x, pen.cy() + 30); // off the slider: a held drag follows the pointer's x only
    }
    run.moveTo(630, pen.cy());
    run.up();
    std::vector<std::string> values = run.read().values("slider pen ");
    ASSERT_FALSE(values.empty());
    EXPECT_EQ(values.front(), "1") << "a press at the track's left end";
    EXPECT_EQ(values.back(), "100") << "past the right end";
    int last = 0;
    for (const std::string& v : values) {
        EXPECT_GT(std::stoi(v), last) << "rising with the pointer";
        last = std::stoi(v);
    }
    run.moveTo(pen.x + track / 2, pen.cy());
    run.down();
    run.moveTo(2, pen.cy());
    run.up();
    values = run.read().values("slider pen ");
    EXPECT_EQ(values.back(), "1") << "past the left end";
    EXPECT_EQ(run.read().countStarting("program-click"), 0);
}

TEST(GuiSample, ClickAndTabFocusSpaceReturnAndArrowsActAndTheProgramDoesNotSeeThoseKeys) {
    SampleRun run("keyboard");
    ASSERT_TRUE(run.ready());
    run.clickOn("save");
    ASSERT_EQ(run.read().count("wants-keyboard 1"), 1);
    run.key("Tab");
    run.key("space");
    EXPECT_EQ(run.read().count("click open"), 1) << "Tab moved the focus from save to open";
    run.key("Return");
    EXPECT_EQ(run.read().count("click open"), 2);
    run.key("Tab");
    run.key("space");
    EXPECT_EQ(run.read().values("check grid "), (std::vector<std::string>{"1"}));

    // A slider takes the focus when clicked; the arrows move it by one.
    const Place pen = run.read().places.at("pen");
    run.clickAt(pen.x + 1, pen.cy());
    run.key("Right");
    run.key("Right");
    run.key("Left");
    EXPECT_EQ(run.read().values("slider pen "), (std::vector<std::string>{"1", "2", "3", "2"}));
    State state = run.read();
    for (const char* key : {"program-key 9", "program-key 32", "program-key 13", "program-key 37",
                            "program-key 39"}) {
        EXPECT_EQ(state.count(key), 0) << key;
    }

    // A click outside the panel gives the keyboard back.
    run.clickAt(500, 400);
    EXPECT_EQ(run.read().count("wants-keyboard 0"), 1);
    run.key("space");
    run.key("Right");
    state = run.read();
    EXPECT_EQ(state.count("program-key 32"), 1);
    EXPECT_EQ(state.count("program-key 39"), 1);
    EXPECT_EQ(state.values("slider pen ").size(), 4u);
}

// The console's pixels in the window's top-left corner: white, dark and shadowed ones.
std::vector<int> ConsolePixels(const SampleRun& run) {
    const fs::path shot = run.folder() / "capture.png";
    Shell("import -silent -window " + run.window() + " " + shot.string());
    std::istringstream numbers(
        Shell("/usr/bin/python3 " + std::string(GUI_E2E_DIR) + "/console_check.py " + shot.string() + " 300 44"));
    std::vector<int> counts(3, -1);
    numbers >> counts[0] >> counts[1] >> counts[2];
    return counts;
}

TEST(GuiSample, ConsoleLinesAppearAtTheTopLeftWithTheirShadowAndVanishTheNextFrame) {
    SampleRun run("console");
    ASSERT_TRUE(run.ready());
    const std::vector<int> none = ConsolePixels(run);
    EXPECT_EQ(none, (std::vector<int>{0, 0, 0})) << "nothing there before";
    // The sample prints its lines in every frame in which P is held.
    run.step("xdotool keydown p");
    const std::vector<int> shown = ConsolePixels(run);
    std::cout << "console pixels: white " << shown[0] << ", dark " << shown[1] << ", dark below-right of lit " << shown[2] << "\n";
    EXPECT_GT(shown[0], 30) << "white text";
    EXPECT_GT(shown[1], 30) << "its dark shadow";
    EXPECT_GE(shown[2] * 10, shown[1] * 9) << "the dark pixels lie one pixel below and right of lit ones";
    run.step("xdotool keyup p");
    run.step("true");
    EXPECT_EQ(ConsolePixels(run), (std::vector<int>{0, 0, 0})) << "gone once no longer printed";
    // The run drew through the device the environment asks for (multisampled as the hardware one).
    const std::string log = run.finish();
    EXPECT_NE(log.find(SoftwareTakenAsHardware() ? "Direct3D 11 driver type: Hardware" : "Direct3D 11 driver type: WARP"),
              std::string::npos);
}

} // namespace
