/*
 * Maps log levels 0 to 6 to names and decides which of them an output level lets through.
 */
#include "Core/LogLevels.hpp"

namespace orb {

const wchar_t* LogLevelName(std::int32_t level) {
    static constexpr const wchar_t* Names[] = {L"error", L"fail", L"warning", L"script", L"app", L"info", L"debug"};
    return (level >= 0 && level <= 6) ? Names[level] : nullptr;
}

bool LogLevelPasses(std::int32_t outputLevel, std::int32_t level) {
    // Tested first, so that even output level 2 rejects a level such as 7.
    if (level < 0 || level > 6)
        return false;
    if (outputLevel == 2)
        return true;
    if (outputLevel == 1)
        return level < 6;
    return level < 4;
}

} // namespace orb
