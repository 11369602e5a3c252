#pragma once

#include <string>

namespace orb::platform {

// Full path of the running program file (UTF-8), empty if unknown.
std::string ProgramPath();

// Takes an advisory lock named after the program's full path, held until the process ends.
// Returns false when another running process of the same program file holds it.
bool AcquireInstanceLock(const std::string& programPath);

} // namespace orb::platform
