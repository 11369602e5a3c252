#pragma once

#include <string>

namespace orb::platform {

// The version of the SDL library the program runs with, "major.minor.patch".
std::string SdlLibraryVersion();

} // namespace orb::platform
