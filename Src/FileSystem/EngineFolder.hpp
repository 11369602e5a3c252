#pragma once

#include <string>

namespace orb {

// The folder of the running executable (symbolic links resolved), without a trailing slash;
// empty when the system does not tell.
std::wstring ExecutableFolder();

// Makes the engine folder reachable as "engine" from the current folder: when the current
// folder has no entry of that name but the executable's folder has one, the executable's
// folder becomes the current one. True when the current folder was changed.
bool MoveToEngineFolder();

} // namespace orb
