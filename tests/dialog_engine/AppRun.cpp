/*
 * Runs a program in a temporary copy of the engine folder and collects its exit code, error output
 * and whether it ran out of time. AppFolder owns that copy and deletes it when destroyed, so it
 * must outlive RunApp and any reading of files the program left there. RunApp starts the program
 * in a child process, calls the driver on a thread beside it, and returns once both have ended.
 */
#include "AppRun.hpp"

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

namespace orb::test {

namespace fs = std::filesystem;

AppFolder::AppFolder(const std::string& name, const std::string& windowSection) {
    // mkdtemp replaces the six X in place, hence a writable string.
    std::string pattern = (fs::temp_directory_path() / ("orbel-" + name + "-XXXXXX")).string();
    m_path = mkdtemp(pattern.data());
    fs::copy(fs::path(ORB_BIN_DIR) / "engine", m_path / "engine", fs::copy_options::recursive);
    std::ofstream(m_path / "engine" / "config.ini", std::ios::trunc)
        << "[Window]\n"
        << windowSection << "\n[D3D11]\neDriverType = WARP\n";
}

AppFolder::~AppFolder() {
    std::error_code ec;
    fs::remove_all(m_path, ec);
}

AppResult RunApp(const std::string& program, const AppFolder& folder, const std::map<std::string, std::string>& env,
                 const std::function<void()>& driver, int timeoutSeconds) {
    AppResult result;
    const fs::path errPath = folder.path() / "stderr.txt";
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::chdir(folder.path().c_str()) != 0) {
            ::_exit(126);
        }
        ::setenv("ORB_TEST_SYNC", "1", 1); // the dialogs acknowledge the driver's input steps
        // Set after ORB_TEST_SYNC and overwriting, so a test can change that too.
        for (const auto& [key, value] : env) {
            ::setenv(key.c_str(), value.c_str(), 1);
        }
        // _exit leaves without flushing buffers or running exit handlers inherited from the test
        // process. The codes tell the steps apart: 126 folder, 125 error file, 127 program not
        // started.
        if (std::freopen(errPath.c_str(), "w", stderr) == nullptr) {
            ::_exit(125);
        }
        ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    std::thread driving(driver);
    int status = 0;
    bool done = false;
    // Ten polls a second: the default of 90 seconds gives 900 rounds.
    for (int waited = 0; waited < timeoutSeconds * 10 && !done; ++waited) {
        done = ::waitpid(pid, &status, WNOHANG) == pid;
        if (!done) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }
    if (!done) {
        // A killed program did not exit normally, so exitCode keeps its -1000.
        result.timedOut = true;
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
    }
    driving.join();
    if (WIFEXITED(status)) {
        result.exitCode = WEXITSTATUS(status);
    }
    std::ifstream in(errPath);
    std::stringstream text;
    text << in.rdbuf();
    result.standardError = text.str();
    return result;
}

} // namespace orb::test
