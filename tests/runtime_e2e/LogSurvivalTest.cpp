// The log of a running engine is on disk when the process is killed, and while a fatal
// message box is up.

#include "AppRunner.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace appruns {
namespace {

namespace fs = std::filesystem;

std::string LogOnDisk(const AppFolder& folder) {
    std::ifstream in(folder.path() / (fs::path(RUNTIME_TEST_APP).filename().string() + "_log.html"), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Waits (up to a minute) until the file exists or the process has ended.
bool WaitForFile(const fs::path& path, int pid) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline && ::kill(pid, 0) == 0) {
        if (fs::exists(path)) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

TEST(LogSurvival, KilledEngineLeavesItsStartUpEntries) {
    for (const int signal : {SIGABRT, SIGSEGV}) {
        AppFolder folder(std::string("killed") + std::to_string(signal));
        folder.writeConfig("bDisplaySplash = false");
        const fs::path go = folder.path() / "go";
        bool held = false;
        // Main holds before its first frame step, start-up being over; there it is killed.
        const AppRun run = RunApp(folder, {{"RUNTIME_TEST_APP_HOLD", go.string()}}, [&](int pid) {
            held = WaitForFile(folder.path() / "go.held", pid);
            ::kill(pid, signal);
        });
        ASSERT_TRUE(held) << signal << run.standardError;
        ASSERT_FALSE(run.timedOut) << signal;
        EXPECT_EQ(run.exitCode, -1000) << "ended by the signal " << signal;
        EXPECT_GE(FindEntry(run, "Orbel Engine version May 2014 v2"), 0) << signal << "\n" << run.log;
        // The separator is written when the main thread starts, after every start-up step.
        EXPECT_NE(run.log.find("<hr width=\"76%\">\n"), std::string::npos) << signal;
        EXPECT_GE(run.entries.size(), 10u) << signal;
        EXPECT_EQ(run.log.find("</html>"), std::string::npos) << "the page was never finished";
    }
}

TEST(LogSurvival, FailureEntriesAreOnDiskWhileTheFatalBoxIsUp) {
    AppFolder folder("fatalbox");
    folder.remove("engine/OrbelVersion");
    std::string logWhileBoxUp;
    const AppRun run = RunApp(folder, {}, [&](int pid) {
        if (!WaitForWindow("^Orbel エラー$", 60000).empty()) {
            logWhileBoxUp = LogOnDisk(folder);
        }
        DismissBoxes(pid, "^Orbel");
    });
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 255);
    for (const char* entry : {
             "<p class=\"info\">Orbel Engine version May 2014 v2</p>",
             "<p class=\"fail\">BinaryReader &quot;engine/OrbelVersion&quot; のオープンに失敗しました。</p>",
             "<p class=\"error\">Orbel Version Validation ファイルがありません。</p>",
         }) {
        EXPECT_NE(logWhileBoxUp.find(entry), std::string::npos) << entry << "\n" << logWhileBoxUp;
    }
}

} // namespace
} // namespace appruns
