#include "Platform/EngineModules.hpp"

#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace orb::platform {

namespace {

constexpr const char* EngineFolderName = "engine";

void* OpenLibrary(const char* fileName, std::string& error) {
    std::error_code failed;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", failed);
    if (!failed) {
        const std::filesystem::path beside = program.parent_path() / EngineFolderName / fileName;
        if (void* handle = dlopen(beside.c_str(), RTLD_NOW | RTLD_LOCAL)) {
            return handle;
        }
        const char* reason = dlerror();
        error = reason != nullptr ? reason : beside.string();
    }
    if (void* handle = dlopen(fileName, RTLD_NOW | RTLD_LOCAL)) {
        return handle;
    }
    if (error.empty()) {
        const char* reason = dlerror();
        error = reason != nullptr ? reason : fileName;
    }
    return nullptr;
}

} // namespace

const void* OpenEngineModule(const char* fileName, std::size_t tableSize, std::string& error) {
    error.clear();
    void* handle = OpenLibrary(fileName, error);
    if (handle == nullptr) {
        return nullptr;
    }
    using Entry = const void* (*)();
    const auto entry = reinterpret_cast<Entry>(dlsym(handle, "OrbelModuleEntry"));
    const void* table = entry != nullptr ? entry() : nullptr;
    if (table == nullptr || *static_cast<const std::uint32_t*>(table) != tableSize) {
        error = std::string(fileName) + " does not belong to this build";
        return nullptr;
    }
    return table;
}

const void* OpenEngineModuleOrSay(const char* fileName, std::size_t tableSize, const char* failure) {
    std::string error;
    const void* table = OpenEngineModule(fileName, tableSize, error);
    if (table == nullptr) {
        std::fprintf(stderr, "[fail]%s: %s\n", failure, error.c_str());
        std::fflush(stderr);
    }
    return table;
}

} // namespace orb::platform
