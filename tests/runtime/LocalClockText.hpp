#pragma once

// A clock reading as the text of an automatic screenshot name ("yyyyMMdd-HHmmss-SSS" in the
// process's local time zone), built with the C library alone so that tests can compare the
// engine's names with it.

#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>

namespace orb::test {

inline std::string LocalStamp(std::chrono::system_clock::time_point when) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    ::localtime_r(&seconds, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch()).count() % 1000;
    char millis[8];
    std::snprintf(millis, sizeof millis, "-%03d", static_cast<int>(ms));
    return std::string(text) + millis;
}

} // namespace orb::test
