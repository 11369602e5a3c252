// Runs the small application through the engine's start-up on the virtual display with either
// driver setting, and with the first GL context made to fail (the software driver is tried
// next), and reads back the screenshot it saved and the log it wrote. The run takes the
// driver mode from its environment: the software driver as WARP, or taken as the hardware
// device with ORB_GL_SOFTWARE_AS_HARDWARE=1.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::string Shell(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[512];
        while (fgets(buffer, sizeof buffer, pipe)) {
            out += buffer;
        }
        pclose(pipe);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) {
        out.pop_back();
    }
    return out;
}

// "WxH r,g,b,a r,g,b,a" for the given pixels, as Pillow decodes the file.
std::string DecodeWithPillow(const fs::path& file, const std::string& points) {
    return Shell(
        "/usr/bin/python3 -c \"import sys; from PIL import Image; im = Image.open(sys.argv[1]).convert('RGBA'); "
        "pts = [tuple(map(int, p.split(','))) for p in sys.argv[2].split()]; "
        "print('%dx%d' % im.size, ' '.join(','.join(map(str, im.getpixel(p))) for p in pts))\" '" +
        file.string() + "' '" + points + "'");
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct AppRun {
    bool finished = false;
    int exitCode = -1000;
};

// Runs the application in the folder; a run that does not end by itself (a box waiting for a
// click, say) is killed after the time limit and reported unfinished.
AppRun RunApp(const fs::path& folder, bool failFirstContext, std::chrono::seconds limit) {
    AppRun run;
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(folder.c_str()) != 0) {
            _exit(120);
        }
        if (failFirstContext) {
            setenv("ORB_GL_FAIL_FIRST_CONTEXT", "1", 1);
        }
        execl(GRAPHICS_APP, GRAPHICS_APP, static_cast<char*>(nullptr));
        _exit(121);
    }
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        if (waitpid(pid, &status, WNOHANG) == pid) {
            run.finished = true;
            run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
            return run;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return run;
}

struct EntryCase {
    const char* name;
    const char* driver;
    bool failFirstContext;
};

bool SoftwareTakenAsHardware() {
    const char* value = std::getenv("ORB_GL_SOFTWARE_AS_HARDWARE");
    return value != nullptr && std::string(value) == "1";
}

class EntryTest : public ::testing::TestWithParam<EntryCase> {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() /
            ("graphics_e2e_" + std::string(GetParam().name) + "_" + std::to_string(getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        fs::copy(fs::path(ORB_BIN_DIR) / "engine", folder / "engine", fs::copy_options::recursive);
        std::ofstream(folder / "engine" / "config.ini", std::ios::trunc)
            << "[Window]\niWidth = 320\niHeight = 240\n[D3D11]\neDriverType = " << GetParam().driver << "\n";
    }
    void TearDown() override { fs::remove_all(folder); }

    fs::path folder;
};

TEST_P(EntryTest, DrawsThroughTheEngineStartWithoutWaitingForAnyone) {
    const AppRun run = RunApp(folder, GetParam().failFirstContext, std::chrono::seconds(120));
    ASSERT_TRUE(run.finished) << "the application did not end by itself";
    EXPECT_EQ(run.exitCode, 0);

    const fs::path shot = folder / "frame.png";
    ASSERT_TRUE(fs::exists(shot));
    EXPECT_EQ(DecodeWithPillow(shot, "0,0 319,239 10,10 29,29 30,30 9,9"),
              "320x240 200,100,50,255 200,100,50,255 0,0,255,255 0,0,255,255 200,100,50,255 200,100,50,255");

    // On the virtual display only Mesa's software rasteriser exists, whatever was configured.
    // It is the hardware device only when the environment says so, the hardware driver was
    // configured and its context was made at the first attempt.
    const std::string log = ReadFile(folder / "graphics_e2e_app_log.html");
    const bool hardware =
        SoftwareTakenAsHardware() && std::string(GetParam().driver) == "Hardware" && !GetParam().failFirstContext;
    EXPECT_NE(log.find(hardware ? "Direct3D 11 driver type: Hardware" : "Direct3D 11 driver type: WARP"),
              std::string::npos);
    EXPECT_NE(log.find("llvmpipe"), std::string::npos);
    // The software driver's notice goes to the log instead of a box that would wait for a click.
    EXPECT_EQ(log.find("WARP ドライバーでグラフィックスを処理します。") != std::string::npos, !hardware);
}

INSTANTIATE_TEST_SUITE_P(Drivers, EntryTest,
                         ::testing::Values(EntryCase{"WARP", "WARP", false}, EntryCase{"Hardware", "Hardware", false},
                                           EntryCase{"HardwareContextFails", "Hardware", true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
