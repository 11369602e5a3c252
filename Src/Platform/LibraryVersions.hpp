#pragma once

// Versions of the platform libraries the program runs with, as they report them at run time
// ("major.minor.patch"), for the credits at the foot of the log.

#include <string>

namespace orb::platform {

std::string SdlLibraryVersion();
std::string GtkLibraryVersion();
std::string FreeTypeLibraryVersion();
std::string FontconfigLibraryVersion();
std::string FluidSynthVersion();

} // namespace orb::platform
