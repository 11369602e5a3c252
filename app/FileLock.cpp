/*
 * Takes a lock in three steps: open, flock, then a check that the path still names the locked
 * file. Holding the descriptor is holding the lock. A move hands it over and leaves -1 behind,
 * which makes a later release do nothing.
 */
#include "FileLock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace tessel {

namespace {

// Whether the open file is still the one the path names (not removed or replaced meanwhile).
bool StillNamed(int fd, const std::string& path) {
    struct stat open {};
    struct stat named {};
    return ::fstat(fd, &open) == 0 && ::stat(path.c_str(), &named) == 0 && open.st_dev == named.st_dev &&
        open.st_ino == named.st_ino;
}

} // namespace

FileLock FileLock::TryTake(const std::string& path, Create create) {
    int flags = O_RDWR | O_CLOEXEC;
    if (create == Create::IfMissing) {
        flags |= O_CREAT;
    } else if (create == Create::New) {
        flags |= O_CREAT | O_EXCL;
    }
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int fd = ::open(path.c_str(), flags, 0600);
        if (fd < 0) {
            return {};
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            return {};
        }
        // Between open and flock another holder may have unlinked the file; a lock on that
        // nameless file would not keep out a process that makes a new one at the path.
        if (StillNamed(fd, path)) {
            return FileLock(fd, path);
        }
        ::close(fd);
        if (create != Create::IfMissing) {
            return {};
        }
    }
    return {};
}

FileLock::FileLock(FileLock&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)), m_path(std::move(other.m_path)) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
    if (this != &other) {
        release();
        m_fd = std::exchange(other.m_fd, -1);
        m_path = std::move(other.m_path);
    }
    return *this;
}

FileLock::~FileLock() { release(); }

void FileLock::release() {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

void FileLock::removeAndRelease() {
    // Unlinking after the close could delete a file that another process had locked meanwhile.
    if (m_fd >= 0) {
        ::unlink(m_path.c_str());
    }
    release();
}

} // namespace tessel
