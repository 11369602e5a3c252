/*
 * Finds the running program's folder through /proc/self/exe and, when "engine" exists there but
 * not in the current folder, changes the process's current folder, so relative paths resolve from
 * there afterwards.
 */
#include "FileSystem/EngineFolder.hpp"

#include "FileSystem/NativePath.hpp"

#include <climits>
#include <sys/stat.h>
#include <unistd.h>

namespace orb {

namespace {

bool EntryExists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

} // namespace

std::wstring ExecutableFolder() {
    std::string buffer(PATH_MAX, '\0');
    const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (length <= 0) {
        return std::wstring();
    }
    // readlink writes no terminating NUL, so only the returned length tells where the path ends.
    buffer.resize(static_cast<std::size_t>(length));
    const std::size_t slash = buffer.find_last_of('/');
    if (slash == std::string::npos) {
        return std::wstring();
    }
    // The root slash is kept: "/app" gives "/", while "/opt/app" gives "/opt".
    buffer.resize(slash == 0 ? 1 : slash);
    return NarrowToWide(buffer);
}

bool MoveToEngineFolder() {
    if (EntryExists("engine")) {
        return false;
    }
    const std::string folder = NativePath(ExecutableFolder());
    if (folder.empty() || !EntryExists(folder + "/engine")) {
        return false;
    }
    return ::chdir(folder.c_str()) == 0;
}

} // namespace orb
