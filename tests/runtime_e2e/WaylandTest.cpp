// The editor on native Wayland: a Weston compositor runs on the virtual X display (its X11
// backend, drawing with pixman) and the editor connects to it with SDL's Wayland driver. It
// must start, draw its canvas (found in a grab of the screen), take a key and end cleanly.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "runtime_e2e/AppRunner.hpp"

namespace {

namespace fs = std::filesystem;
using appruns::Shell;

template <typename Condition>
bool WaitUntil(Condition condition, std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        if (condition()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return condition();
}

// A child process running a program with its output in a file; killed if still running at the end.
class Child {
public:
    Child(const fs::path& folder, const fs::path& output, const std::function<void()>& exec) {
        m_pid = fork();
        if (m_pid == 0) {
            if (chdir(folder.c_str()) != 0) {
                _exit(126);
            }
            const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(out, 1);
            dup2(out, 2);
            exec();
            _exit(127);
        }
    }
    ~Child() {
        if (m_pid > 0 && !m_status) {
            kill(m_pid, SIGTERM);
            wait(std::chrono::seconds(10));
            if (!m_status) {
                kill(m_pid, SIGKILL);
                waitpid(m_pid, nullptr, 0);
            }
        }
    }
    // The exit code once the process has ended within the limit (-1000 otherwise; -signal when killed).
    int wait(std::chrono::seconds limit) {
        WaitUntil(
            [&] {
                int status = 0;
                if (!m_status && waitpid(m_pid, &status, WNOHANG) == m_pid) {
                    m_status = status;
                }
                return m_status.has_value();
            },
            limit);
        if (!m_status) {
            return -1000;
        }
        return WIFEXITED(*m_status) ? WEXITSTATUS(*m_status) : -WTERMSIG(*m_status);
    }
    bool running() { return wait(std::chrono::seconds(0)) == -1000; }

private:
    pid_t m_pid = -1;
    std::optional<int> m_status;
};

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Weston's output scale: 1, and 2 for a high-density display, where the editor works in window
// units and draws at the drawable's pixels (its 128-pixel canvas covers 256 screen pixels).
class Wayland : public ::testing::TestWithParam<int> {};

TEST_P(Wayland, EditorStartsDrawsTakesAKeyAndEnds) {
    const int scale = GetParam();
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    ASSERT_NE(runtime, nullptr) << "run on the virtual display (scripts/with-display.sh)";
    const fs::path folder =
        fs::temp_directory_path() / ("wayland_e2e_" + std::to_string(scale) + "_" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    fs::copy(fs::path(TESSEL_PROGRAM).parent_path() / "engine", folder / "engine", fs::copy_options::recursive);
    const std::string socket = "orb-wayland-" + std::to_string(scale) + "-" + std::to_string(getpid());

    Child weston(folder, folder / "weston.txt", [&] {
        execlp("weston", "weston", "--backend=x11-backend.so", "--use-pixman", ("--socket=" + socket).c_str(),
               "--width=800", "--height=600", ("--scale=" + std::to_string(scale)).c_str(), "--idle-time=0",
               static_cast<char*>(nullptr));
    });
    ASSERT_TRUE(WaitUntil([&] { return fs::exists(fs::path(runtime) / socket) || !weston.running(); },
                          std::chrono::seconds(60)))
        << ReadFile(folder / "weston.txt");
    ASSERT_TRUE(weston.running()) << ReadFile(folder / "weston.txt");
    const std::string output = appruns::WaitForWindow("^Weston Compositor", 60000);
    ASSERT_FALSE(output.empty());

    Child tessel(folder, folder / "tessel.txt", [&] {
        setenv("SDL_VIDEODRIVER", "wayland", 1);
        setenv("WAYLAND_DISPLAY", socket.c_str(), 1);
        execl(TESSEL_PROGRAM, TESSEL_PROGRAM, static_cast<char*>(nullptr));
    });
    // The compositor draws its pointer where the X pointer is: out of the way, over its panel.
    Shell("xdotool mousemove 2 2");
    std::string canvas;
    WaitUntil(
        [&] {
            canvas = Shell("/usr/bin/python3 " RUNTIME_E2E_DIR "/find_canvas.py " + std::to_string(128 * scale));
            return canvas.rfind("found", 0) == 0 || !tessel.running();
        },
        std::chrono::seconds(120));
    EXPECT_EQ(canvas.rfind("found", 0), 0u) << canvas << ReadFile(folder / "tessel.txt");

    // Escape ends the editor; the compositor hands the key to the focused surface.
    // A click on the editor's grey beside the canvas gives its surface the keyboard. A key
    // pressed before the surface has it is lost, so Escape (which does nothing else) is pressed
    // again until the editor has ended.
    int x = 0;
    int y = 0;
    std::istringstream(canvas.substr(5)) >> x >> y;
    Shell("xdotool windowfocus --sync " + output + " mousemove " + std::to_string(x - 8) + " " +
          std::to_string(y - 8) + " click 1 mousemove 2 2 2>/dev/null");
    int code = -1000;
    for (int attempt = 0; code == -1000 && attempt < 6; ++attempt) {
        Shell("xdotool windowfocus --sync " + output + " key Escape 2>/dev/null");
        code = tessel.wait(std::chrono::seconds(10));
    }
    EXPECT_EQ(code, 0) << ReadFile(folder / "tessel.txt");
    const std::string log = ReadFile(folder / "tessel_log.html");
    EXPECT_EQ(log.find("class=\"error\""), std::string::npos) << log;
    fs::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(Scales, Wayland, ::testing::Values(1, 2));

} // namespace
