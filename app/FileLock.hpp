#pragma once

#include <string>
#include <utility>

namespace tessel {

// An exclusive lock on a file (flock on a descriptor of its own), held while the object lives;
// the system lets it go when the process ends, however it ends.
class FileLock {
public:
    enum class Create {
        Never, // only an existing file
        IfMissing,
        New, // a file that does not exist yet (not held when it does)
    };

    FileLock() = default;
    // Opens `path` as `create` says and locks it without waiting. Not held when another open
    // file holds the lock, or the file cannot be opened. A file removed or replaced by another
    // holder while the lock was being taken is not held either (tried once more when it may
    // be made anew).
    static FileLock TryTake(const std::string& path, Create create);

    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&& other) noexcept;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    ~FileLock();

    bool held() const { return m_fd >= 0; }
    const std::string& path() const { return m_path; }

    // Lets the lock go; the file stays.
    void release();
    // Removes the file while still holding it, then lets the lock go.
    void removeAndRelease();

private:
    FileLock(int fd, std::string path) : m_fd(fd), m_path(std::move(path)) {}

    int m_fd = -1;
    std::string m_path;
};

} // namespace tessel
