#pragma once

#include <string>

namespace orb::platform {

// The version of the GTK library the program runs with, "major.minor.micro".
std::string GtkLibraryVersion();

} // namespace orb::platform
