#pragma once

// Shared helpers of the font tests: a working directory with or without the engine's font
// files, and the log lines written while a piece of code runs (without an engine object the
// log goes to standard error as "[level]text").

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

namespace fonttest {

// Changes the current directory for the lifetime of the object.
class ScopedCurrentDirectory {
public:
    explicit ScopedCurrentDirectory(const std::filesystem::path& dir) : m_previous(std::filesystem::current_path()) {
        std::filesystem::current_path(dir);
    }
    ~ScopedCurrentDirectory() { std::filesystem::current_path(m_previous); }

private:
    std::filesystem::path m_previous;
};

// The ready-to-run folder, which holds engine/fonts laid out by the build.
inline std::filesystem::path BinDir() { return ORB_BIN_DIR; }

// An empty folder (no engine/fonts).
inline std::filesystem::path EmptyDir() {
    auto dir = std::filesystem::path(testing::TempDir()) / ("font-empty-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir;
}

template <class F>
std::string CapturedLog(F&& f) {
    testing::internal::CaptureStderr();
    f();
    return testing::internal::GetCapturedStderr();
}

} // namespace fonttest
