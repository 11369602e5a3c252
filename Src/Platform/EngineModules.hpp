#pragma once

// Parts of the engine that are loaded the first time they are needed instead of being linked,
// so that their libraries cost a start nothing. Each is "<name>.so" in the engine folder beside
// the program and hands over a table of functions from its one exported symbol,
// `OrbelModuleEntry` (extern "C", no arguments, returning a pointer to the table). A table's
// first member is its size in the module's build (std::uint32_t).

#include <cstddef>
#include <string>

namespace orb::platform {

// Opens the module and returns its table, or null with the reason in `error`. The module is
// looked for in the engine folder beside the program (never the current folder's: code is
// loaded only from where the program itself lies), then by name on the library path (for
// programs kept elsewhere, such as benchmarks). A table of another size than `tableSize` is
// refused (a module of another build). The module stays loaded for the rest of the run.
const void* OpenEngineModule(const char* fileName, std::size_t tableSize, std::string& error);

} // namespace orb::platform
