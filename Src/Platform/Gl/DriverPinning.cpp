/*
 * Sanitizer builds walk the loaded libraries, pick out the GL drivers by file name and pin each in
 * memory, while other builds get an empty function.
 */
#include "Platform/Gl/DriverPinning.hpp"

#if defined(ORB_SANITIZE)
#include <dlfcn.h>
#include <link.h>

#include <string>
#include <vector>
#endif

namespace orb::platform {

#if defined(ORB_SANITIZE)

namespace {

bool IsGlDriver(const std::string& path) {
    // For a bare name rfind gives npos, and npos + 1 wraps to 0, so the whole string is kept.
    const std::string name = path.substr(path.rfind('/') + 1);
    return name.find("_dri.so") != std::string::npos || name.rfind("libgallium", 0) == 0;
}

} // namespace

void KeepGlDriverLoadedForLeakReports() {
    std::vector<std::string> drivers;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            if (info->dlpi_name != nullptr && IsGlDriver(info->dlpi_name)) {
                static_cast<std::vector<std::string>*>(data)->push_back(info->dlpi_name);
            }
            // Zero lets the walk go on; another value would stop it at this library.
            return 0;
        },
        &drivers);
    for (const std::string& path : drivers) {
        // Already loaded: this only takes a reference that is never given back.
        dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    }
}

#else

void KeepGlDriverLoadedForLeakReports() {}

#endif

} // namespace orb::platform
