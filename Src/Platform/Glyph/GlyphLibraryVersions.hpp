#pragma once

#include <string>

namespace orb::platform {

// Versions of the glyph libraries the program runs with, "major.minor.patch".
std::string FreeTypeLibraryVersion();
std::string FontconfigLibraryVersion();

} // namespace orb::platform
