#pragma once

#include <fcntl.h>
#include <memory>
#include <unistd.h>
#include <string>

#include <gtest/gtest.h>

#include "Core/Log/CLogger.hpp"
#include "filesystem/TempFolder.hpp"

namespace orbtest {

// Sends standard error to /dev/null for the lifetime of the object, without flushing any
// stream (gtest's capture flushes every open stream, the log's included).
class SilencedStandardError {
public:
    SilencedStandardError() : m_saved(::dup(2)) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 2);
        ::close(null);
    }
    ~SilencedStandardError() {
        ::dup2(m_saved, 2);
        ::close(m_saved);
    }

private:
    int m_saved;
};

// A logger for a program named "Editor.exe", writing in a fresh current directory.
class LoggerTest : public ::testing::Test {
protected:
    LoggerTest() : cwd(folder.path()) {}

    void SetUp() override {
        ::testing::internal::CaptureStderr();
        logger = std::make_unique<orb::CLogger>();
        logger->initFor(L"/some/where/Editor.exe");
        ::testing::internal::GetCapturedStderr();
    }

    // Destroys the logger (the footer closes the file) and returns the file's text.
    std::string finish() {
        logger.reset();
        return ReadBytes(folder / "Editor_log.html");
    }

    // The body of the file: between the heading line and the footer.
    std::string finishBody() {
        const std::string text = finish();
        const std::string headingEnd = "<h2>Editor Log</h2>\n";
        const std::size_t start = text.find(headingEnd);
        const std::size_t end = text.find("\n<br>\n<p class=\"credit0\">");
        if (start == std::string::npos || end == std::string::npos)
            return "<malformed>" + text;
        return text.substr(start + headingEnd.size(), end - start - headingEnd.size());
    }

    TempFolder folder;
    CurrentDirectory cwd;
    std::unique_ptr<orb::CLogger> logger;
};

} // namespace orbtest
