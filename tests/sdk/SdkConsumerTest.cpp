// The engine installed for programs of their own: a ten-line program outside the source tree is
// configured, built and linked against the installed headers and libraries only, once through
// find_package(Orbel) and once through pkg-config, and then runs on the virtual display: its
// window opens, shows what it drew, and it ends with 0 when Escape is pressed.

#include "support/CommandOutput.hpp"

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>

extern char** environ;

namespace fs = std::filesystem;
using orbtest::CommandOutput;

namespace {

using Clock = std::chrono::steady_clock;

// Runs a command, its output appended to `log`; true when it ended with 0.
bool RunCommand(const std::string& command, std::string& log) {
    log += "$ " + command + "\n";
    const std::string out = CommandOutput("( " + command + " ) 2>&1; echo \"exit=$?\"");
    log += out;
    return out.size() >= 7 && out.compare(out.size() - 7, 7, "exit=0\n") == 0;
}

class InstalledEngine : public testing::Test {
protected:
    static void SetUpTestSuite() {
        root = fs::temp_directory_path() / ("orbel-sdk-" + std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
        prefix = root / "prefix";
        installed = RunCommand("cmake --install '" ORB_BUILD_DIR "' --prefix '" + prefix.string() + "' --component sdk",
                        installLog);
    }
    static void TearDownTestSuite() { fs::remove_all(root); }

    void SetUp() override { ASSERT_TRUE(installed) << installLog; }

    // Starts the program, waits for its window and for the rectangle it draws, presses Escape and
    // waits for it to end; what went wrong otherwise.
    static std::string RunsAndDraws(const fs::path& program) {
        pid_t pid = 0;
        const std::string path = program.string();
        char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addchdir_np(&actions, program.parent_path().c_str());
        const int spawned = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) {
            return "could not start " + path;
        }
        const auto ended = [pid](int& status) { return waitpid(pid, &status, WNOHANG) == pid; };
        const auto deadline = Clock::now() + std::chrono::seconds(120);
        std::string window;
        std::string pixel;
        int status = 0;
        while (Clock::now() < deadline) {
            if (ended(status)) {
                return "the program ended before it drew (status " + std::to_string(status) + ")";
            }
            // The splash may carry the same name for a moment: every window of the program with
            // that name is looked at again each time. `import` waits for a window that is not
            // viewable, so only viewable ones are asked, and never for long.
            std::istringstream ids(CommandOutput("xdotool search --onlyvisible --pid " + std::to_string(pid) +
                                                 " --name '^Orbel App$' 2>/dev/null"));
            for (std::string id; ids >> id;) {
                if (CommandOutput("xwininfo -id " + id + " 2>/dev/null").find("IsViewable") == std::string::npos) {
                    continue;
                }
                window = id;
                pixel = CommandOutput("timeout 20 import -silent -window " + id +
                                      " -crop 1x1+120+90 +repage -depth 8 rgb:- 2>/dev/null | od -An -tu1");
                if (pixel.find("40 120 220") != std::string::npos) {
                    break;
                }
            }
            if (pixel.find("40 120 220") != std::string::npos) {
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        if (window.empty() || pixel.find("40 120 220") == std::string::npos) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return window.empty() ? "no window appeared" : "the rectangle was not drawn (pixel:" + pixel + ")";
        }
        CommandOutput("xdotool key --window " + window + " Escape");
        while (Clock::now() < deadline) {
            if (ended(status)) {
                return WIFEXITED(status) && WEXITSTATUS(status) == 0
                           ? ""
                           : "the program ended with status " + std::to_string(status);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        return "the program did not end after Escape";
    }

    static inline fs::path root;
    static inline fs::path prefix;
    static inline bool installed = false;
    static inline std::string installLog;
};

TEST_F(InstalledEngine, ProgramFoundThroughCMakeBuildsAndRunsFromItsBuildFolder) {
    const fs::path source = root / "hello";
    const fs::path build = root / "hello-build";
    fs::copy(SDK_TEST_DIR "/hello", source, fs::copy_options::recursive);
    std::string log;
    ASSERT_TRUE(RunCommand("cmake -S '" + source.string() + "' -B '" + build.string() + "' -G Ninja -DCMAKE_PREFIX_PATH='" +
                        prefix.string() + "'",
                    log))
        << log;
    ASSERT_TRUE(RunCommand("cmake --build '" + build.string() + "'", log)) << log;
    EXPECT_TRUE(fs::exists(build / "engine" / "shaders")) << "the engine folder is staged beside the program";
    EXPECT_EQ(RunsAndDraws(build / "hello"), "");
    EXPECT_TRUE(fs::exists(build / "engine" / "config.ini")) << "the configuration is written on the first run";
}

TEST_F(InstalledEngine, ProgramBuiltWithPkgConfigRuns) {
    const fs::path folder = root / "hello-pc";
    fs::create_directories(folder);
    const std::string pkgConfig = "PKG_CONFIG_PATH='" + (prefix / "lib" / "pkgconfig").string() + "' pkg-config";
    std::string log;
    ASSERT_TRUE(RunCommand(pkgConfig + " --exists orbel", log)) << log;
    ASSERT_TRUE(RunCommand("c++ -o '" + (folder / "hello").string() + "' '" SDK_TEST_DIR "/hello/main.cpp' $(" + pkgConfig +
                        " --cflags --libs orbel)",
                    log))
        << log;
    const std::string engine = CommandOutput(pkgConfig + " --variable=enginedir orbel");
    ASSERT_TRUE(RunCommand("cp -r '" + engine.substr(0, engine.find_last_not_of("\n") + 1) + "' '" +
                        (folder / "engine").string() + "'",
                    log))
        << log;
    EXPECT_EQ(RunsAndDraws(folder / "hello"), "");
}

} // namespace
