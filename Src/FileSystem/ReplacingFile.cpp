#include "FileSystem/ReplacingFile.hpp"

#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include "FileSystem/NativePath.hpp"
#include "FileSystem/SaveError.hpp"
#include "Orbel/FileSystem.hpp"
#include "Orbel/Log.hpp"

namespace orb {

namespace {

constexpr std::size_t BufferSize = 64 * 1024;

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return std::string();
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// The entry a path names once every symbolic link at its end is followed (a link to a link
// included). The last name need not exist: a dangling link leads to the file it would create.
bool FollowLinks(std::string path, std::string& target, int& error) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            target = path;
            return true;
        }
        std::string link(PATH_MAX, '\0');
        const ssize_t length = ::readlink(path.c_str(), link.data(), link.size());
        if (length < 0) {
            error = errno;
            return false;
        }
        link.resize(static_cast<std::size_t>(length));
        if (link.front() != '/') {
            const std::string folder = FolderOf(path);
            if (!folder.empty())
                link = (folder == "/" ? folder : folder + "/") + link;
        }
        path = link;
    }
    error = ELOOP;
    return false;
}

// ".orb" + ten letters or digits + ".tmp": short whatever the target's name, so a name at the
// file system's length limit can still be replaced.
std::string TemporaryName() {
    static const char letters[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    unsigned char random[10];
    std::size_t got = 0;
    while (got < sizeof random) {
        const ssize_t n = ::getrandom(random + got, sizeof random - got, 0);
        if (n <= 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    for (std::size_t i = got; i < sizeof random; ++i) // no random source: still unique enough with O_EXCL
        random[i] = static_cast<unsigned char>(::getpid() * 31 + i * 17 + ::clock());
    std::string name = ".orb";
    for (const unsigned char byte : random)
        name += letters[byte % 36];
    return name + ".tmp";
}

// Writes every byte, at the descriptor's position or, given an offset, at that offset.
bool WriteAll(int fd, const char* bytes, std::size_t count, int& error, off_t* offset = nullptr) {
    while (count > 0) {
        const ssize_t n = offset != nullptr ? ::pwrite(fd, bytes, count, *offset) : ::write(fd, bytes, count);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            error = errno;
            return false;
        }
        bytes += n;
        count -= static_cast<std::size_t>(n);
        if (offset != nullptr)
            *offset += n;
    }
    return true;
}

void SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

ReplacingFile::~ReplacingFile() { drop(); }

void ReplacingFile::drop() {
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    if (m_mode == Mode::Rename && !m_temporary.empty())
        ::unlink(m_temporary.c_str());
    m_temporary.clear();
    m_mode = Mode::Closed;
}

bool ReplacingFile::fail(int error, const wchar_t* step) {
    std::wstring reason = SaveErrorReason(error);
    if (step != nullptr)
        reason = std::wstring(step) + L": " + reason;
    return failBecause(reason);
}

bool ReplacingFile::failBecause(const std::wstring& reason) {
    if (!m_failed) {
        m_failed = true;
        SetLastSaveError(reason);
        Log(LogLevel::Fail, L"ファイル \"", m_path, L"\" の保存に失敗しました。(", reason, L")");
    }
    drop();
    return false;
}

bool ReplacingFile::open(const std::wstring& path) {
    drop();
    m_path = path;
    m_failed = false;
    m_buffer.clear();
    ClearLastSaveError();
    const std::string native = NativePath(path);
    if (native.empty())
        return fail(EINVAL);
    int error = 0;
    if (!FollowLinks(native, m_target, error))
        return fail(error);

    struct stat info {};
    m_existed = ::stat(m_target.c_str(), &info) == 0;
    if (m_existed && S_ISDIR(info.st_mode))
        return fail(EISDIR);
    if (m_existed && !S_ISREG(info.st_mode)) {
        // A named pipe would hold the save until something reads it, and a device or socket
        // keeps no file: the user's data is saved only as a regular file.
        return failBecause(L"通常のファイルではありません");
    }
    if (m_existed) {
        m_owner = info.st_uid;
        m_group = info.st_gid;
        m_permissions = info.st_mode & 07777;
    }

    const std::string folder = FolderOf(m_target);
    if (!m_existed && !folder.empty() && !FileSystem::Exists(NarrowToWide(folder))) {
        if (!FileSystem::CreateDirectories(NarrowToWide(folder)))
            return fail(ENOENT);
    }
    const std::string prefix = folder.empty() ? std::string() : (folder == "/" ? folder : folder + "/");
    // The contents are private until they are complete; a new file gets the usual mode
    // (0666 less the umask, or the folder's default ACL).
    const mode_t creationMode = m_existed ? 0600 : 0666;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string temporary = prefix + TemporaryName();
        m_fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, creationMode);
        if (m_fd >= 0) {
            m_temporary = temporary;
            m_mode = Mode::Rename;
            return true;
        }
        if (errno != EEXIST)
            break;
    }
    const int createError = errno;
    if ((createError == EACCES || createError == EPERM || createError == EROFS) && m_existed &&
        ::access(m_target.c_str(), W_OK) == 0) {
        // The folder takes no new file but the file may be rewritten: gather the new contents
        // in an unnamed file first, so the old ones stay until every byte is there.
        std::FILE* staging = std::tmpfile();
        if (staging != nullptr) {
            m_fd = ::dup(fileno(staging));
            std::fclose(staging);
        }
        if (m_fd < 0)
            return fail(errno);
        Log(LogLevel::Warning, L"ファイル \"", m_path,
            L"\" のフォルダに新しいファイルを作れないため、ファイルに直接書き込みます。");
        m_mode = Mode::InPlace;
        return true;
    }
    return fail(createError);
}

bool ReplacingFile::writeOut(const void* bytes, std::size_t count) {
    int error = 0;
    if (!WriteAll(m_fd, static_cast<const char*>(bytes), count, error))
        return fail(error);
    return true;
}

bool ReplacingFile::flushBuffer() {
    if (m_buffer.empty())
        return true;
    const bool ok = writeOut(m_buffer.data(), m_buffer.size());
    m_buffer.clear();
    return ok;
}

bool ReplacingFile::write(const void* bytes, std::size_t count) {
    if (m_mode == Mode::Closed)
        return false;
    if (count == 0)
        return true;
    if (m_buffer.size() + count > BufferSize) {
        if (!flushBuffer())
            return false;
        if (count >= BufferSize)
            return writeOut(bytes, count);
    }
    if (m_buffer.capacity() < BufferSize)
        m_buffer.reserve(BufferSize);
    const char* from = static_cast<const char*>(bytes);
    m_buffer.insert(m_buffer.end(), from, from + count);
    return true;
}

bool ReplacingFile::commitRename() {
    if (m_existed) {
        // Owner and group first (a change of owner clears the set-id bits), each where allowed.
        if (::fchown(m_fd, m_owner, m_group) != 0)
            (void)::fchown(m_fd, static_cast<uid_t>(-1), m_group);
        if (::fchmod(m_fd, m_permissions) != 0)
            return fail(errno);
    }
    if (::fsync(m_fd) != 0)
        return fail(errno);
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0)
        return fail(errno);
    if (::rename(m_temporary.c_str(), m_target.c_str()) != 0)
        return fail(errno);
    m_temporary.clear();
    SyncFolder(FolderOf(m_target));
    return true;
}

bool ReplacingFile::commitInPlace() {
    const off_t size = ::lseek(m_fd, 0, SEEK_END);
    if (size < 0)
        return fail(errno);
    const int target = ::open(m_target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (target < 0)
        return fail(errno);
    struct stat before {};
    ::fstat(target, &before);
    // Reserve the space before any old byte is overwritten: a full disk or a size limit stops
    // the save here with the file as it was.
    if (size > 0 && ::fallocate(target, 0, 0, size) != 0 && errno != EOPNOTSUPP && errno != ENOSYS) {
        const int error = errno;
        ::ftruncate(target, before.st_size);
        ::close(target);
        return fail(error);
    }
    std::vector<char> chunk(BufferSize);
    int error = 0;
    for (off_t at = 0; at < size && error == 0;) {
        const ssize_t n = ::pread(m_fd, chunk.data(), chunk.size(), at);
        if (n <= 0) {
            error = n < 0 ? errno : EIO;
            break;
        }
        WriteAll(target, chunk.data(), static_cast<std::size_t>(n), error, &at);
    }
    if (error == 0 && ::ftruncate(target, size) != 0)
        error = errno;
    if (error == 0 && ::fsync(target) != 0)
        error = errno;
    if (::close(target) != 0 && error == 0)
        error = errno;
    if (error != 0)
        return fail(error);
    drop();
    return true;
}

bool ReplacingFile::commit() {
    if (m_mode == Mode::Closed)
        return false;
    if (!flushBuffer())
        return false;
    bool ok = true;
    switch (m_mode) {
    case Mode::Rename: ok = commitRename(); break;
    case Mode::InPlace: ok = commitInPlace(); break;
    case Mode::Closed: break;
    }
    drop();
    return ok;
}

bool WriteFileReplacing(const std::wstring& path, const void* bytes, std::size_t count) {
    if (bytes == nullptr || count == 0 || path.empty())
        return false;
    ReplacingFile file;
    return file.open(path) && file.write(bytes, count) && file.commit();
}

} // namespace orb
