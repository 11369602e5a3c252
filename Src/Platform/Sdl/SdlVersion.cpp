/*
 * Asks the SDL library itself at run time, since the header macros give the compile-time version.
 */
#include "Platform/LibraryVersions.hpp"

#include <SDL.h>

namespace orb::platform {

std::string SdlLibraryVersion() {
    SDL_version linked{};
    SDL_GetVersion(&linked);
    return std::to_string(linked.major) + "." + std::to_string(linked.minor) + "." + std::to_string(linked.patch);
}

} // namespace orb::platform
