#pragma once

// Logging to the engine's HTML log. With no engine object (unit tests, tools) entries go to
// standard error only, filtered as with the default output level (debug entries dropped).

#include <cstdint>
#include <string>
#include <string_view>

#include "Orbel/Text.hpp"

namespace orb {

// Entry levels; the name of each is the entry's CSS class and the tag of its debugger line.
namespace LogLevel {
inline constexpr std::int32_t Error = 0; // ends start-up or makes a subsystem unusable
inline constexpr std::int32_t Fail = 1; // an operation failed
inline constexpr std::int32_t Warning = 2; // a problem the program continues past
inline constexpr std::int32_t Script = 3;
inline constexpr std::int32_t App = 4;
inline constexpr std::int32_t Info = 5; // progress
inline constexpr std::int32_t Debug = 6;
} // namespace LogLevel

// One text entry.
void Log(std::int32_t level, const std::wstring& text);
void Log(std::int32_t level, const wchar_t* text);
// The date and time as "yyyy/M/d HH:mm:ss".
void Log(std::int32_t level, const DateTime& dateTime);
// Several pieces joined in order (strings, characters and numbers, formatted as by Format).
template <class First, class Second, class... Rest>
void Log(std::int32_t level, const First& first, const Second& second, const Rest&... rest) {
    Log(level, Format(first, second, rest...));
}

// At most one entry per key and run (keys are shared by all callers).
void LogOnce(std::int32_t level, std::int32_t key, const std::wstring& text);
// The text and a line feed written to the log file as they are (no filter, no escaping).
void LogRaw(const std::wstring& text);

} // namespace orb
