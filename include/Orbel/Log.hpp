#pragma once

/// \file
/// Logging to the engine's HTML log. With no engine object (unit tests, tools) entries go to
/// standard error only, filtered as with the default output level (debug entries dropped).
///
/// While the engine runs, every entry that passes the output level also goes to standard error
/// as "[level]text". The output level drops debug entries unless `ORB_LOG_LEVEL=2` is in the
/// environment.

#include <cstdint>
#include <string>
#include <string_view>

#include "Orbel/Text.hpp"

namespace orb {

/// Entry levels; the name of each is the entry's CSS class and the tag of its debugger line.
namespace LogLevel {
inline constexpr std::int32_t Error = 0; ///< Ends start-up or makes a subsystem unusable.
inline constexpr std::int32_t Fail = 1; ///< An operation failed.
inline constexpr std::int32_t Warning = 2; ///< A problem the program continues past.
inline constexpr std::int32_t Script = 3; ///< A message of a script.
inline constexpr std::int32_t App = 4; ///< A message of the application.
inline constexpr std::int32_t Info = 5; ///< Progress.
inline constexpr std::int32_t Debug = 6; ///< Detail for the developer; written only with `ORB_LOG_LEVEL=2`.
} // namespace LogLevel

/// Writes one text entry at `level` (a LogLevel value; other values write nothing).
void Log(std::int32_t level, const std::wstring& text);
/// Writes one text entry; a null `text` writes an empty entry.
void Log(std::int32_t level, const wchar_t* text);
/// Writes the date and time as "yyyy/M/d HH:mm:ss".
void Log(std::int32_t level, const DateTime& dateTime);
/// Writes several pieces joined in order as one entry (strings, characters and numbers,
/// formatted as by Format).
template <class First, class Second, class... Rest>
void Log(std::int32_t level, const First& first, const Second& second, const Rest&... rest) {
    Log(level, Format(first, second, rest...));
}

/// Writes at most one entry per key and run (keys are shared by all callers).
///
/// The engine uses the keys 0 and 1 for entries of its own; an application should take keys
/// well away from them. Without an engine object the entry is written every time.
void LogOnce(std::int32_t level, std::int32_t key, const std::wstring& text);
/// Writes the text and a line feed to the log file as they are (no filter, no escaping), so it
/// may hold HTML. Without an engine object it writes nothing.
void LogRaw(const std::wstring& text);

} // namespace orb
