/*
 * Runs the test application as a child process in a temporary folder and collects what it left
 * behind: exit code, standard error, log entries and trace lines. RunApp starts the program and
 * polls for its end, while an optional driver on a second thread can act as the user, finding
 * windows with WaitForWindow and waiting with SyncApp until the application has caught up. The
 * window helpers run X11 command-line tools through Shell and read their text, so they need a
 * display.
 */
#include "AppRunner.hpp"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace appruns {

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Takes at most one entry per line, as a pair of class and text, in file order. A paragraph of
// class "error" holding "disk full" gives {"error", "disk full"}; lines that do not match are
// skipped.
std::vector<std::pair<std::string, std::string>> ParseEntries(const std::string& log) {
    std::vector<std::pair<std::string, std::string>> entries;
    const std::regex entry("<p class=\"([a-z]+)\">(.*)</p>");
    std::istringstream lines(log);
    std::string line;
    while (std::getline(lines, line)) {
        std::smatch m;
        if (std::regex_search(line, m, entry)) {
            entries.emplace_back(m[1].str(), m[2].str());
        }
    }
    return entries;
}

} // namespace

AppFolder::AppFolder(const std::string& name) {
    // The process id keeps test programs running side by side out of each other's folders; a
    // folder left under the same name is cleared first.
    m_path = fs::temp_directory_path() / ("runtime_e2e_" + name + "_" + std::to_string(::getpid()));
    fs::remove_all(m_path);
    fs::create_directories(m_path);
    fs::copy(fs::path(ORB_BIN_DIR) / "engine", m_path / "engine", fs::copy_options::recursive);
    fs::remove(m_path / "engine" / "config.ini");
}

AppFolder::~AppFolder() {
    std::error_code ec;
    fs::remove_all(m_path, ec);
}

void AppFolder::writeConfig(const std::string& windowSection, const std::string& driver) {
    std::ofstream out(m_path / "engine" / "config.ini", std::ios::trunc);
    out << "[Window]\n" << windowSection << "\n[D3D11]\neDriverType = " << driver << "\n";
}

void AppFolder::remove(const std::string& relative) { fs::remove_all(m_path / relative); }

void AppFolder::write(const std::string& relative, const std::string& bytes) {
    std::ofstream(m_path / relative, std::ios::binary | std::ios::trunc) << bytes;
}

std::string Shell(const std::string& command) {
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buf[512];
        while (std::fgets(buf, sizeof buf, p) != nullptr) {
            out += buf;
        }
        ::pclose(p);
    }
    return out;
}

namespace {

// Ids of the mapped top-level windows whose name matches the regular expression.
std::vector<std::string> VisibleWindows(const std::string& namePattern) {
    std::vector<std::string> ids;
    const std::regex name(namePattern);
    std::istringstream tree(Shell("xwininfo -root -children 2>/dev/null"));
    std::string line;
    // Captures id and name: a line that starts 0x1e00003 "Game": gives 0x1e00003 and Game. A
    // window without a quoted name does not match.
    const std::regex child(R"re(^\s*(0x[0-9a-f]+) "(.*)": )re");
    while (std::getline(tree, line)) {
        std::smatch m;
        if (std::regex_search(line, m, child) && std::regex_search(m[2].str(), name)) {
            const std::string state = Shell("xwininfo -id " + m[1].str() + " 2>/dev/null");
            if (state.find("IsViewable") != std::string::npos) {
                ids.push_back(m[1].str());
            }
        }
    }
    return ids;
}

} // namespace

std::string WaitForWindow(const std::string& namePattern, int timeoutMs) {
    // Counts the sleeps and not the time the commands take, so the real wait can be longer than
    // timeoutMs; a timeout of 0 returns empty without looking.
    for (int waited = 0; waited < timeoutMs; waited += 100) {
        const std::vector<std::string> ids = VisibleWindows(namePattern);
        if (!ids.empty()) {
            return ids.front();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return {};
}

bool SyncApp(const std::string& window) {
    // Grows across calls, so an acknowledgement left from an earlier mark is too small to pass for
    // this one.
    static long counter = 0;
    const long mark = ++counter;
    Shell("xprop -id " + window + " -f _ORB_SYNC_MARK 32c -set _ORB_SYNC_MARK " + std::to_string(mark) +
          " 2>/dev/null");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
        const std::string text = Shell("xprop -id " + window + " _ORB_SYNC_ACK 2>/dev/null");
        const auto eq = text.find(" = ");
        // Without " = " in the output there is no value yet, and polling goes on. The number
        // starts three characters after eq: with "= 12", mark 12 is satisfied, and so is any
        // smaller mark.
        if (eq != std::string::npos && std::atol(text.c_str() + eq + 3) >= mark) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

void DismissBoxes(int pid, const std::string& namePattern) {
    for (int i = 0; i < 600; ++i) {
        // Signal 0 sends nothing and just tests whether the process exists, which it does until
        // RunApp's waitpid collects it.
        if (::kill(pid, 0) != 0) {
            return;
        }
        for (const std::string& id : VisibleWindows(namePattern)) {
            Shell("xdotool windowfocus --sync " + id + " key Return 2>/dev/null");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
}

AppRun RunApp(const AppFolder& folder, const std::map<std::string, std::string>& env,
              const std::function<void(int pid)>& driver, int timeoutSeconds) {
    AppRun run;
    const fs::path errPath = folder.path() / "stderr.txt";
    // A copy of the program in the folder runs instead of the build's (whose folder has an
    // engine folder the engine would find when the current folder has none).
    const fs::path copy = folder.path() / fs::path(RUNTIME_TEST_APP).filename();
    const std::string program = fs::exists(copy) ? copy.string() : std::string(RUNTIME_TEST_APP);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::chdir(folder.path().c_str());
        ::setenv("ORB_TEST_SYNC", "1", 1); // lets the driver wait for each input step (SyncApp)
        for (const auto& [k, v] : env) {
            // An empty value removes the variable from the child's environment instead of setting
            // it to an empty string.
            if (v.empty()) {
                ::unsetenv(k.c_str());
            } else {
                ::setenv(k.c_str(), v.c_str(), 1);
            }
        }
        std::freopen(errPath.c_str(), "w", stderr);
        ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    std::thread driving;
    if (driver) {
        driving = std::thread([&] { driver(pid); });
    }
    int status = 0;
    bool done = false;
    for (int waited = 0; waited < timeoutSeconds * 10; ++waited) {
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            done = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (!done) {
        run.timedOut = true;
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
    }
    // Joined after the child has ended, so a driver that loops must notice that itself, as
    // DismissBoxes does; until it returns, this call does not either.
    if (driving.joinable()) {
        driving.join();
    }
    // After death by a signal, including the SIGKILL above, exitCode keeps AppRun's initial value.
    if (WIFEXITED(status)) {
        run.exitCode = WEXITSTATUS(status);
    }
    run.standardError = ReadFile(errPath);
    // ReadFile gives an empty string for a file it cannot open, so a run that wrote no log simply
    // has no entries.
    run.log = ReadFile(folder.path() / (fs::path(RUNTIME_TEST_APP).filename().string() + "_log.html"));
    run.entries = ParseEntries(run.log);
    std::istringstream trace(ReadFile(folder.path() / "runtime_app_trace.txt"));
    std::string line;
    while (std::getline(trace, line)) {
        run.trace.push_back(line);
    }
    return run;
}

// The whole text must match. Passing the index after a previous hit as from finds the next one,
// which lets a test check the order of entries; -1 means none was found.
int FindEntry(const AppRun& run, const std::string& text, int from) {
    for (int i = from; i < static_cast<int>(run.entries.size()); ++i) {
        if (run.entries[static_cast<std::size_t>(i)].second == text) {
            return i;
        }
    }
    return -1;
}

} // namespace appruns
