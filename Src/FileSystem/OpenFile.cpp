#include "FileSystem/OpenFile.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Orbel/Log.hpp"
#include "Orbel/Text.hpp"

namespace orb {

namespace {

enum class Access { Read, Write, Append };

Access AccessOf(const char* mode) {
    if (mode != nullptr && mode[0] == 'a')
        return Access::Append;
    if (mode != nullptr && mode[0] == 'w')
        return Access::Write;
    return Access::Read;
}

// What may be opened: a regular file always; for writing also a character device (a terminal,
// /dev/null), which takes the bytes as they come. Folders, named pipes, sockets and block
// devices never.
bool Openable(mode_t type, Access access) {
    return S_ISREG(type) || (access != Access::Read && S_ISCHR(type));
}

void SayNotRegular(const std::string& nativePath) {
    Log(LogLevel::Fail, L"ファイル \"", NarrowToWide(nativePath), L"\" は通常のファイルではありません。");
}

// An entry that may not be opened: a folder silently (the caller's own entry says enough),
// anything else is logged as not a regular file.
void Refuse(const std::string& nativePath, mode_t type) {
    if (!S_ISDIR(type))
        SayNotRegular(nativePath);
}

// Opens without waiting on the entry, and keeps the descriptor only when what was opened may be
// opened for `access` (the entry may have been swapped since it was looked at); -1 otherwise,
// with the refused entry's type in `refused` (0 when the open itself failed).
int OpenWithoutWaiting(const std::string& nativePath, int flags, Access access, mode_t& refused) {
    refused = 0;
    const int fd = ::open(nativePath.c_str(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
    if (fd < 0)
        return -1;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !Openable(info.st_mode, access)) {
        refused = info.st_mode;
        ::close(fd);
        return -1;
    }
    // What was opened never blocks; the flag is cleared so the descriptor behaves as usual.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

} // namespace

int OpenRegularFileForReading(const std::string& nativePath) {
    if (nativePath.empty())
        return -1;
    mode_t refused = 0;
    return OpenWithoutWaiting(nativePath, O_RDONLY, Access::Read, refused);
}

std::FILE* OpenFile(const std::string& nativePath, const char* mode) {
    if (nativePath.empty())
        return nullptr;
    const Access access = AccessOf(mode);
    // Looked at before it is opened: opening a named pipe waits for its other end, and a device
    // may do anything on open.
    struct stat before {};
    if (::stat(nativePath.c_str(), &before) == 0 && !Openable(before.st_mode, access)) {
        Refuse(nativePath, before.st_mode);
        return nullptr;
    }
    int flags = O_RDONLY;
    switch (access) {
    case Access::Read: break;
    case Access::Write: flags = O_WRONLY | O_CREAT | O_TRUNC; break;
    case Access::Append: flags = O_WRONLY | O_CREAT | O_APPEND; break;
    }
    mode_t refused = 0;
    const int fd = OpenWithoutWaiting(nativePath, flags, access, refused);
    if (fd < 0) {
        if (refused != 0)
            Refuse(nativePath, refused);
        return nullptr;
    }
    std::FILE* file = ::fdopen(fd, mode);
    if (!file)
        ::close(fd);
    return file;
}

} // namespace orb
