/*
 * Answers questions about paths and changes entries on disk through POSIX calls. Wide paths are
 * turned into bytes by NativePath first, and an empty result counts as failure before the disk is
 * touched. Splitting and joining paths is done on the text alone, with the current folder put
 * before a relative path where a full one is needed. Nothing is cached between calls, so an answer
 * can be outdated as soon as another process changes the disk.
 */
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "FileSystem/NativePath.hpp"
#include "FileSystem/OpenFile.hpp"
#include "Orbel/FileSystem.hpp"
#include "Orbel/Log.hpp"
#include "Text/LocalTime.hpp"

namespace orb::FileSystem {

namespace {

// Index just after the last slash: 2 for "a/b.txt", 0 without a slash. A path ending in a slash
// gives its own length, which substr accepts, so the name is then empty.
std::size_t FileNameStart(const std::wstring& path) {
    const std::size_t slash = path.find_last_of(L'/');
    return slash == std::wstring::npos ? 0 : slash + 1;
}

// stat follows links, so a link that leads to a directory counts as one.
bool IsDirectory(const std::string& nativePath) {
    struct stat info {};
    return ::stat(nativePath.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Makes the directory after its parents; true when it is a directory afterwards.
bool MakeDirectoryTree(const std::string& nativePath) {
    if (nativePath.empty())
        return false;
    if (IsDirectory(nativePath))
        return true;
    // A trailing slash is found as the separator too: "a/b/" first makes "a/b", then mkdir on
    // "a/b/" reports EEXIST and the check at the end accepts it.
    const std::size_t slash = nativePath.find_last_of('/', nativePath.size() - 1);
    // A slash at index 0 is the root, which needs no making; recursing on it would pass an empty
    // string and fail.
    if (slash != std::string::npos && slash > 0) {
        if (!MakeDirectoryTree(nativePath.substr(0, slash)))
            return false;
    }
    if (::mkdir(nativePath.c_str(), 0777) == 0)
        return true;
    // Another process may have made the directory since the check above, which is fine. A file of
    // the same name also gives EEXIST, hence the second look.
    return errno == EEXIST && IsDirectory(nativePath);
}

} // namespace

// lstat looks at the entry itself, so a link whose target is missing still exists here, while
// IsRegularFile follows the link and says false.
bool Exists(const std::wstring& path) {
    const std::string native = NativePath(path);
    if (native.empty())
        return false;
    struct stat info {};
    return ::lstat(native.c_str(), &info) == 0;
}

bool IsRegularFile(const std::wstring& path) {
    const std::string native = NativePath(path);
    struct stat info {};
    return !native.empty() && ::stat(native.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Joins text only: "." and ".." parts and links stay as they are, and the path need not exist.
std::wstring FullPath(const std::wstring& path) {
    if (!path.empty() && path.front() == L'/')
        return path;
    const std::wstring current = CurrentPath();
    if (path.empty())
        return current;
    // In the root folder the current path already ends in a slash, so "a" gives "/a" and not
    // "//a".
    if (!current.empty() && current.back() == L'/')
        return current + path;
    return current + L'/' + path;
}

std::wstring ParentPath(const std::wstring& path) {
    std::wstring full = FullPath(path);
    // Without this, the parent of "/a/b/" would come out as "/a/b" instead of "/a". The size check
    // keeps the root's only slash.
    while (full.size() > 1 && full.back() == L'/')
        full.pop_back();
    const std::size_t slash = full.find_last_of(L'/');
    // Reached only when the path is empty and CurrentPath gave nothing; every other full path
    // holds a slash.
    if (slash == std::wstring::npos)
        return std::wstring();
    if (slash == 0)
        return L"/";
    return full.substr(0, slash);
}

// Only the last dot splits the name: "dir/a.tar.gz" gives "a.tar", and ".profile" gives an empty
// string.
std::wstring BaseName(const std::wstring& path) {
    const std::wstring name = path.substr(FileNameStart(path));
    const std::size_t dot = name.find_last_of(L'.');
    return dot == std::wstring::npos ? name : name.substr(0, dot);
}

// The result has no dot and is in lower case: "A.PNG" gives "png". A name without a dot and one
// ending in a dot both give an empty string.
std::wstring Extension(const std::wstring& path) {
    const std::wstring name = path.substr(FileNameStart(path));
    const std::size_t dot = name.find_last_of(L'.');
    if (dot == std::wstring::npos)
        return std::wstring();
    return String::lowercased(std::wstring_view(name).substr(dot + 1));
}

std::wstring CurrentPath() {
    std::string buffer(4096, '\0');
    // ERANGE means the path did not fit, so the buffer doubles (4096, 8192, ...) and the call is
    // repeated; any other error ends the search.
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE)
            return std::wstring();
        buffer.resize(buffer.size() * 2);
    }
    // The buffer is still padded with NULs after the path; they must go before the conversion.
    buffer.resize(std::char_traits<char>::length(buffer.c_str()));
    return NarrowToWide(buffer);
}

bool CreateDirectories(const std::wstring& path) {
    if (path.empty()) {
        Log(LogLevel::Fail, L"FileSystem::CreateDirectories(): ディレクトリ名が空文字列です。");
        return false;
    }
    const std::string native = NativePath(path);
    // Must come before the Exists test below, which is also true for a directory and would turn
    // this success into a failure.
    if (!native.empty() && IsDirectory(native)) {
        Log(LogLevel::Info, L"FileSystem::CreateDirectories(): ディレクトリ \"", path, L"\" はすでに存在します。");
        return true;
    }
    // Exists stops the call here when a file or a dangling link holds the name, before any parent
    // directory is made.
    if (native.empty() || Exists(path) || !MakeDirectoryTree(native)) {
        Log(LogLevel::Fail, L"FileSystem::CreateDirectories(): ディレクトリ \"", path,
            L"\" の作成に失敗しました。ディレクトリ名に不正な文字が使われています。");
        return false;
    }
    return true;
}

bool CreateParentDirectories(const std::wstring& path) {
    const std::wstring parent = ParentPath(path);
    // Tested here as well so that a parent already present does not add the info entry
    // CreateDirectories logs for it.
    if (Exists(parent))
        return true;
    return CreateDirectories(parent);
}

// A directory is removed only when empty, since rmdir refuses one that still has entries.
bool Remove(const std::wstring& path) {
    const std::string native = NativePath(path);
    if (native.empty())
        return false;
    struct stat info {};
    if (::lstat(native.c_str(), &info) != 0)
        return false;
    // Entries other than directories (files, links) are unlinked: a link is never followed.
    if (S_ISDIR(info.st_mode))
        return ::rmdir(native.c_str()) == 0;
    return ::unlink(native.c_str()) == 0;
}

bool Rename(const std::wstring& from, const std::wstring& to, bool overwrite) {
    const std::string nativeFrom = NativePath(from);
    const std::string nativeTo = NativePath(to);
    if (nativeFrom.empty() || nativeTo.empty())
        return false;
    if (overwrite) {
        // rename(2) replaces an existing target atomically: it is never lost on failure.
        return ::rename(nativeFrom.c_str(), nativeTo.c_str()) == 0;
    }
    // The kernel checks the target and renames in one step, so a file created at the last moment
    // is not overwritten.
    if (::renameat2(AT_FDCWD, nativeFrom.c_str(), AT_FDCWD, nativeTo.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    // Only these two errors mean the flag is not supported. Others, such as EEXIST for a taken
    // name, are final and must not reach the plain rename below.
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // File systems without the no-replace flag: check, then rename.
    if (Exists(to))
        return false;
    return ::rename(nativeFrom.c_str(), nativeTo.c_str()) == 0;
}

// Bytes of a regular file, or the sum over a directory's whole tree. Failures and other kinds of
// entry give 0, which a caller cannot tell from an empty file.
std::int64_t Size(const std::wstring& path) {
    const std::string native = NativePath(path);
    if (native.empty())
        return 0;
    struct stat info {};
    if (::stat(native.c_str(), &info) != 0)
        return 0;
    if (S_ISREG(info.st_mode))
        return static_cast<std::int64_t>(info.st_size);
    if (!S_ISDIR(info.st_mode))
        return 0;
    namespace fs = std::filesystem;
    std::error_code error;
    std::int64_t total = 0;
    fs::recursive_directory_iterator walk(native, fs::directory_options::skip_permission_denied, error);
    for (const fs::recursive_directory_iterator end; !error && walk != end; walk.increment(error)) {
        // Kept apart from `error`, which ends the walk: an entry that cannot be examined is left
        // out of the sum and the rest still counts.
        std::error_code entryError;
        // is_regular_file follows links, so the second test is what keeps linked files out of the
        // total.
        if (walk->is_regular_file(entryError) && !walk->is_symlink(entryError)) {
            const auto size = walk->file_size(entryError);
            if (!entryError)
                total += static_cast<std::int64_t>(size);
        }
    }
    return total;
}

// Judges by the byte order mark alone. Default therefore covers a file without a mark as well as
// one that is missing or cannot be read.
TextEncoding DetectEncoding(const std::wstring& path) {
    unsigned char bytes[3] = {0, 0, 0};
    const std::string native = NativePath(path);
    if (!native.empty()) {
        // Only a regular file is looked into: a named pipe would wait for its other end.
        const int fd = OpenRegularFileForReading(native);
        if (fd >= 0) {
            std::size_t got = 0;
            // read may deliver fewer bytes than asked, or be interrupted by a signal, so it
            // repeats until three bytes or the end of the file.
            while (got < 3) {
                const ssize_t n = ::read(fd, bytes + got, 3 - got);
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0)
                    break;
                got += static_cast<std::size_t>(n);
            }
            for (std::size_t i = got; i < 3; ++i)
                bytes[i] = 0;
            ::close(fd);
        }
    }
    // Bytes beyond the end of a short file are 0 and match no mark: a file of just EF BB gives
    // Default, while FF FE alone is enough for UTF16LE.
    if (bytes[0] == 0xEF)
        return (bytes[1] == 0xBB && bytes[2] == 0xBF) ? TextEncoding::UTF8 : TextEncoding::Default;
    if (bytes[0] == 0xFF)
        return bytes[1] == 0xFE ? TextEncoding::UTF16LE : TextEncoding::Default;
    if (bytes[0] == 0xFE)
        return bytes[1] == 0xFF ? TextEncoding::UTF16BE : TextEncoding::Default;
    return TextEncoding::Default;
}

std::wstring TemporaryFilePath() {
    std::string folder;
    if (const char* tmp = std::getenv("TMPDIR"); tmp && *tmp)
        folder = tmp;
    else
        folder = "/tmp";
    if (folder.back() != '/')
        folder += '/';
    std::string name = folder + "tmpXXXXXX";
    // mkstemp replaces the six X characters in `name` itself and creates the file, which reserves
    // the name. The empty file stays on disk, and removing it is up to the caller.
    const int fd = ::mkstemp(name.data());
    if (fd < 0)
        return std::wstring();
    ::close(fd);
    return NarrowToWide(name);
}

std::optional<DateTime> LastWriteTime(const std::wstring& path) {
    const std::string native = NativePath(path);
    if (native.empty())
        return std::nullopt;
    struct stat info {};
    if (::stat(native.c_str(), &info) != 0)
        return std::nullopt;
    // Nanoseconds are cut, not rounded, to milliseconds: 987654321 becomes 987.
    return LocalDateTime(info.st_mtim.tv_sec, static_cast<std::int32_t>(info.st_mtim.tv_nsec / 1000000));
}

} // namespace orb::FileSystem
