/*
 * Detects another running instance by an exclusive flock on a file named after a hash of the
 * program path. The kernel drops the lock when the process ends, so a file left behind blocks
 * nobody.
 */
#include "Platform/InstanceLock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>

namespace orb::platform {

std::string ProgramPath() {
    std::error_code ec;
    const auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : path.string();
}

bool AcquireInstanceLock(const std::string& programPath) {
    static int heldFd = -1;
    if (heldFd >= 0) {
        return true;
    }
    std::filesystem::path folder;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime != '\0') {
        folder = runtime;
    } else {
        std::error_code ec;
        folder = std::filesystem::temp_directory_path(ec);
        if (ec) {
            folder = "/tmp";
        }
    }
    // The name is derived from the path only; the path itself never reaches the file system.
    const std::size_t hash = std::hash<std::string>{}(programPath);
    char name[64];
    std::snprintf(name, sizeof name, "orbel-instance-%016zx.lock", hash);
    const std::string lockPath = (folder / name).string();
    // Close-on-exec keeps a launched program from inheriting the descriptor and holding the lock
    // after this process has ended.
    const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        return true; // no lock file, no detection: not an error
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        // The only false result: the file opened, but the lock was not obtained.
        return false;
    }
    // Stays open for the life of the process, since closing it would release the lock.
    heldFd = fd;
    return true;
}

} // namespace orb::platform
