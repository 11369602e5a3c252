// Each sample is copied with the engine folder into a folder of its own and run there for a
// number of frames (--frames=N); it must quit by itself with 0, and its log must hold no error
// entry. The game's music goes through the MIDI functions into a WAV file (the synthesiser's
// file driver), so it is heard here as a file that grows.

#include "support/CommandOutput.hpp"

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

struct SampleCase {
    std::string program;
    std::vector<std::string> arguments;
    std::vector<std::string> besides; // files staged beside the program it uses
};

std::ostream& operator<<(std::ostream& out, const SampleCase& c) { return out << c.program; }

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs the program in its folder; its exit status, or -1 when it had to be killed.
int RunToEnd(const fs::path& program, const std::vector<std::string>& arguments) {
    std::vector<std::string> all{program.string()};
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& argument : all) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, program.parent_path().c_str());
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        return -1;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(240);
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) != pid) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class Sample : public testing::TestWithParam<SampleCase> {};

TEST_P(Sample, RunsItsFramesAndQuitsCleanly) {
    const SampleCase& sample = GetParam();
    const fs::path folder = fs::temp_directory_path() / ("orbel-" + sample.program + "-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    fs::copy(fs::path(ORB_BIN_DIR) / sample.program, folder / sample.program);
    fs::copy(fs::path(ORB_BIN_DIR) / "engine", folder / "engine", fs::copy_options::recursive);
    fs::remove(folder / "engine" / "config.ini");
    for (const std::string& file : sample.besides) {
        fs::copy(fs::path(ORB_BIN_DIR) / file, folder / file);
    }
    std::ofstream(folder / "engine" / "config.ini")
        << "[Window]\nbDisplaySplash = false\n[D3D11]\neDriverType = WARP\n"
           "[MIDI]\nsAudioDriver = file\nsOutputFile = music.wav\n";

    EXPECT_EQ(RunToEnd(folder / sample.program, sample.arguments), 0);
    const std::string log = ReadFile(folder / (sample.program + "_log.html"));
    EXPECT_NE(log.find("メインスレッドを開始しました"), std::string::npos) << "the log was written";
    EXPECT_EQ(log.find("class=\"error\""), std::string::npos) << log;
    if (sample.program == "sample_game") {
        EXPECT_EQ(log.find("class=\"fail\""), std::string::npos) << log;
        EXPECT_GT(fs::exists(folder / "music.wav") ? fs::file_size(folder / "music.wav") : 0, 44u)
            << "the music was played into the file";
    }
    fs::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(Samples, Sample,
                         testing::Values(SampleCase{"sample_hello", {"--frames=60"}, {}},
                                         SampleCase{"sample_game", {"--frames=240"}, {"sample_game_music.mid"}},
                                         SampleCase{"sample_viewer", {"engine/splash.png", "--frames=60"}, {}}),
                         [](const testing::TestParamInfo<SampleCase>& info) { return info.param.program; });

} // namespace
