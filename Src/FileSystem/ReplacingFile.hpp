#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <sys/types.h>
#include <vector>

namespace orb {

// Writes a file of the user's (a picture, a sound, the configuration) so that what is at the
// path is only ever replaced by a complete new file:
// - the bytes go to a temporary file with a short, fixed-length name in the target's own folder,
//   which takes the target's name by an atomic rename once every byte is on disk; a failure
//   (full disk, file-size limit, I/O error) removes it and leaves the old file as it was;
// - a symbolic link is followed: the file it leads to is replaced and the link stays;
// - an existing file keeps its permission bits, and its owner and group where the process may
//   set them;
// - when the folder takes no new file but the file itself is writable, the file is rewritten in
//   place (said in the log): the new contents are gathered first, the space is reserved before
//   the old bytes are touched, and the file is cut to the new length at the end;
// - an existing entry that is no regular file (a named pipe, a device, a socket) is refused as
//   such, without waiting on it.
// Failures are logged once, naming the caller's path, and their reason is kept for
// FileSystem::LastSaveError.
class ReplacingFile {
public:
    ReplacingFile() = default;
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // Prepares the replacement of `path` (creating missing parent folders). False, logged, when
    // nothing can be written there.
    bool open(const std::wstring& path);
    // Buffered; false once anything could not be written.
    bool write(const void* bytes, std::size_t count);
    // Puts the new file in place. True when `path` now holds exactly the bytes written. A
    // replacement that is not committed is dropped when the object goes.
    bool commit();

private:
    enum class Mode { Closed, Rename, InPlace };

    bool flushBuffer();
    bool writeOut(const void* bytes, std::size_t count);
    bool commitRename();
    bool commitInPlace();
    bool fail(int error, const wchar_t* step = nullptr);
    bool failBecause(const std::wstring& reason);
    void drop();

    Mode m_mode = Mode::Closed;
    std::wstring m_path; // as the caller gave it
    std::string m_target; // the file that is replaced, links followed
    std::string m_temporary; // beside it (Rename)
    int m_fd = -1; // the temporary file, or the staging file (InPlace)
    bool m_existed = false;
    uid_t m_owner = 0;
    gid_t m_group = 0;
    mode_t m_permissions = 0;
    std::vector<char> m_buffer;
    bool m_failed = false;
};

// The whole file in one call. Empty `bytes` (an encoder that failed) write nothing and give
// false.
bool WriteFileReplacing(const std::wstring& path, const void* bytes, std::size_t count);
inline bool WriteFileReplacing(const std::wstring& path, const std::vector<std::uint8_t>& bytes) {
    return WriteFileReplacing(path, bytes.data(), bytes.size());
}

} // namespace orb
