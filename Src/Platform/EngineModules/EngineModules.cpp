/*
 * Locates an engine module's file, compares the stamp inside it with the one this build would
 * write, and asks the opened module's entry function for its table. Checking alone and opening
 * share the same folder lookup and stamp comparison, so a start-up check and a later load judge a
 * file beside the program alike. Failures travel upwards as text in `error`, and the OrSay variant
 * also passes them to the report function or standard error. The report pointer is the one piece
 * of state the functions here share.
 */
#include "Platform/EngineModules.hpp"
#include "Platform/EngineModules/ModuleStamp.hpp"

#include <dlfcn.h>
#include <link.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#ifndef ORB_MODULE_BUILD_ID
#error "the build defines ORB_MODULE_BUILD_ID (Src/Platform/EngineModules/CMakeLists.txt)"
#endif

namespace orb::platform {

namespace {

constexpr const char* EngineFolderName = "engine";

std::atomic<EngineModuleReport> g_report{nullptr};

// The engine folder beside the program; empty when the program's path is unknown or it has
// no engine folder beside it.
std::filesystem::path EngineFolderBesideProgram() {
    std::error_code failed;
    // The kernel's link to the running executable, so the result doesn't depend on the current
    // folder or on how the program was started. A program at /opt/game/app gives /opt/game/engine.
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", failed);
    if (failed) {
        return {};
    }
    const std::filesystem::path folder = program.parent_path() / EngineFolderName;
    // With an error code passed in, a folder that cannot be examined yields false instead of an
    // exception and counts as absent.
    return std::filesystem::is_directory(folder, failed) ? folder : std::filesystem::path();
}

ModuleFileCheck CheckFile(const std::string& path, const char* fileName, std::size_t tableSize) {
    ModuleFileCheck check;
    EngineModuleStamp stamp{};
    std::string error;
    switch (ReadModuleStamp(path, stamp, error)) {
    case StampRead::Missing:
        check.state = ModuleFileState::Missing;
        check.reason = error;
        return check;
    case StampRead::Unusable:
        check.state = ModuleFileState::NotOfThisBuild;
        check.reason = error;
        return check;
    case StampRead::Read: break;
    }
    const EngineModuleStamp expected = MakeEngineModuleStamp(fileName, tableSize, ORB_MODULE_BUILD_ID);
    // Comparing raw bytes works because both stamps are fully defined: the struct has no padding
    // (16 + 48 + 4 + 40 = 108 bytes) and MakeEngineModuleStamp zeroes it before filling in the
    // texts.
    if (std::memcmp(&stamp, &expected, sizeof stamp) != 0) {
        check.state = ModuleFileState::NotOfThisBuild;
        check.reason = path + " does not belong to this build";
    }
    return check;
}

// dlerror gives the latest failure of the calling thread and clears it, so call this straight
// after the failing call, before any other dl function.
std::string DlError(const std::string& fallback) {
    const char* reason = dlerror();
    return reason != nullptr ? reason : fallback;
}

// The file a loaded library came from.
std::string LoadedPath(void* handle) {
    link_map* map = nullptr;
    if (dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0 || map == nullptr || map->l_name == nullptr) {
        return {};
    }
    return map->l_name;
}

void* OpenLibrary(const char* fileName, std::size_t tableSize, std::string& error) {
    const std::filesystem::path folder = EngineFolderBesideProgram();
    if (!folder.empty()) {
        // The module beside the program is the one: checked first, so that no code of a file
        // of another build runs.
        const std::string beside = (folder / fileName).string();
        const ModuleFileCheck check = CheckFile(beside, fileName, tableSize);
        if (check.state != ModuleFileState::Fine) {
            error = check.reason;
            return nullptr;
        }
        // RTLD_NOW resolves the module's functions here, so a missing one fails the opening
        // instead of a later call. RTLD_LOCAL keeps its symbols from satisfying libraries loaded
        // afterwards.
        void* handle = dlopen(beside.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) {
            error = DlError(beside);
        }
        return handle;
    }
    // A name without a slash makes dlopen search the library path. Which file that picked is known
    // only once it is open, so here the stamp check follows the loading.
    void* handle = dlopen(fileName, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        error = DlError(fileName);
        return nullptr;
    }
    const std::string loaded = LoadedPath(handle);
    if (!loaded.empty()) {
        const ModuleFileCheck check = CheckFile(loaded, fileName, tableSize);
        if (check.state != ModuleFileState::Fine) {
            // Loaded already (it cannot be taken back safely), but none of it is used.
            error = check.reason;
            return nullptr;
        }
    }
    return handle;
}

} // namespace

ModuleFileCheck CheckEngineModuleFile(const char* fileName, std::size_t tableSize) {
    const std::filesystem::path folder = EngineFolderBesideProgram();
    if (folder.empty()) {
        return {};
    }
    return CheckFile((folder / fileName).string(), fileName, tableSize);
}

void SetEngineModuleReport(EngineModuleReport report) { g_report.store(report); }

const void* OpenEngineModule(const char* fileName, std::size_t tableSize, std::string& error) {
    error.clear();
    void* handle = OpenLibrary(fileName, tableSize, error);
    if (handle == nullptr) {
        return nullptr;
    }
    using Entry = const void* (*)();
    const auto entry = reinterpret_cast<Entry>(dlsym(handle, "OrbelModuleEntry"));
    const void* table = entry != nullptr ? entry() : nullptr;
    // The size can be read before the table's type is known because it is the first member. For
    // DialogToolkitTable on a 64-bit build it must be 56: 4 bytes, 4 of padding and six 8-byte
    // pointers.
    if (table == nullptr || *static_cast<const std::uint32_t*>(table) != tableSize) {
        error = std::string(fileName) + " does not belong to this build";
        return nullptr;
    }
    return table;
}

const void* OpenEngineModuleOrSay(const char* fileName, std::size_t tableSize, const char* failure,
                                  std::string& error) {
    const void* table = OpenEngineModule(fileName, tableSize, error);
    if (table == nullptr) {
        const std::string text = std::string(failure) + ": " + error;
        // Loaded once into a local, so the pointer tested is the one called even if another thread
        // sets a new report function in between.
        if (const EngineModuleReport report = g_report.load()) {
            report(text);
        } else {
            std::fprintf(stderr, "[fail]%s\n", text.c_str());
            std::fflush(stderr);
        }
    }
    return table;
}

} // namespace orb::platform
