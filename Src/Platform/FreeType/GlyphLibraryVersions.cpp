/*
 * Reports the FreeType and fontconfig versions found at run time as dotted text; FreeType answers
 * through a library instance opened just for the question, and a failed start gives an empty
 * string.
 */
#include "Platform/LibraryVersions.hpp"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

namespace orb::platform {

std::string FreeTypeLibraryVersion() {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        return {};
    }
    FT_Int major = 0, minor = 0, patch = 0;
    FT_Library_Version(library, &major, &minor, &patch);
    FT_Done_FreeType(library);
    return std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
}

std::string FontconfigLibraryVersion() {
    // Encoded as major * 10000 + minor * 100 + revision.
    const int v = FcGetVersion();
    // 21402 gives "2.14.2".
    return std::to_string(v / 10000) + "." + std::to_string(v / 100 % 100) + "." + std::to_string(v % 100);
}

} // namespace orb::platform
