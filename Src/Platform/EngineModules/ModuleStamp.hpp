#pragma once

// Reading a module's stamp (Platform/EngineModules.hpp) from its file without loading it: the
// file is read as an ELF shared object and the stamp taken from its section.

#include <string>

#include "Platform/EngineModules.hpp"

namespace orb::platform {

enum class StampRead {
    Read,
    Missing, // no such file
    Unusable, // unreadable, not a 64-bit ELF file of this machine, or without a stamp
};

// The stamp of the module file at `path`; otherwise the path and the reason in `error`.
StampRead ReadModuleStamp(const std::string& path, EngineModuleStamp& stamp, std::string& error);

} // namespace orb::platform
