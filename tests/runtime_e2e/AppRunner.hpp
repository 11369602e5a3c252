#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace appruns {

// One run of the test application in a folder of its own.
struct AppRun {
    int exitCode = -1000;
    std::string standardError;
    std::string log; // the HTML log as written
    std::vector<std::pair<std::string, std::string>> entries; // (level, text) in order
    std::vector<std::string> trace; // the application's own lines
    bool timedOut = false;
};

// A working folder with a copy of the staged engine folder (configuration written fresh).
class AppFolder {
public:
    explicit AppFolder(const std::string& name);
    ~AppFolder();
    const std::filesystem::path& path() const { return m_path; }
    void writeConfig(const std::string& windowSection, const std::string& driver = "WARP");
    void remove(const std::string& relative);
    void write(const std::string& relative, const std::string& bytes);

private:
    std::filesystem::path m_path;
};

// Runs the application with the variables of `env` set (an empty value removes the variable);
// `driver` runs meanwhile with the child's pid (for xdotool input).
AppRun RunApp(const AppFolder& folder, const std::map<std::string, std::string>& env,
              const std::function<void(int pid)>& driver = {}, int timeoutSeconds = 90);

// Runs a shell command, returns its standard output.
std::string Shell(const std::string& command);

// Waits for a window whose name matches the pattern; returns its id or "".
std::string WaitForWindow(const std::string& namePattern, int timeoutMs = 20000);

// Waits (up to a minute) until the application has taken every input sent so far into a frame
// and presented the frame drawn from it; false when it did not answer in time.
bool SyncApp(const std::string& window);

// Presses Return in every window whose name matches (message boxes), until none is left or
// the process has ended.
void DismissBoxes(int pid, const std::string& namePattern);

// Index of the first entry with that exact text at or after `from`, -1 if none.
int FindEntry(const AppRun& run, const std::string& text, int from = 0);

} // namespace appruns
