#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>

namespace orb::test {

// A working folder with a copy of the staged engine folder and a fresh configuration.
class AppFolder {
public:
    explicit AppFolder(const std::string& name, const std::string& windowSection);
    ~AppFolder();
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

struct AppResult {
    int exitCode = -1000;
    bool timedOut = false;
    std::string standardError;
};

// Runs the program in the folder with extra environment; `driver` runs meanwhile.
AppResult RunApp(const std::string& program, const AppFolder& folder, const std::map<std::string, std::string>& env,
                 const std::function<void()>& driver, int timeoutSeconds = 90);

} // namespace orb::test
