#pragma once

#include <cstdint>

namespace orb {

// The level's name (its CSS class and debugger tag); null outside 0..6.
const wchar_t* LogLevelName(std::int32_t level);

// Whether an entry of `level` reaches the log at `outputLevel` (2: all, 1: all but debug,
// anything else: error, fail, warning and script). Levels outside 0..6 never pass.
bool LogLevelPasses(std::int32_t outputLevel, std::int32_t level);

} // namespace orb
