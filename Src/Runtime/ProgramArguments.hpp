#pragma once

#include <string>
#include <vector>

namespace orb {

// Keeps the program's arguments after its name. Those that do not start with "-" are paths and
// are made absolute against the current folder now, before the engine may change folders.
void KeepProgramArguments(int argc, const char* const* argv);

// The arguments kept (empty before KeepProgramArguments).
const std::vector<std::wstring>& ProgramArguments();

} // namespace orb
