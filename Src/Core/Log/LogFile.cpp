#include "Core/Log/LogFile.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace orb {

namespace {

// pwrite until everything is written; the number of bytes that reached the file.
std::size_t WriteAllAt(int fd, const char* bytes, std::size_t count, off_t offset) noexcept {
    std::size_t done = 0;
    while (done < count) {
        const ssize_t n = ::pwrite(fd, bytes + done, count - done, offset + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    return done;
}

} // namespace

LogFile::LogFile() : m_buffer(std::make_unique<char[]>(Capacity)) {}

LogFile::~LogFile() { close(); }

bool LogFile::open(const std::string& nativePath) {
    close();
    if (nativePath.empty())
        return false;
    const int fd = ::open(nativePath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    m_used.store(0);
    m_base.store(0);
    m_fd.store(fd);
    return true;
}

void LogFile::append(std::string_view bytes) {
    if (!isOpen() || bytes.empty())
        return;
    std::size_t used = m_used.load(std::memory_order_relaxed);
    if (used + bytes.size() > Capacity) {
        flush();
        used = 0;
        if (bytes.size() > Capacity) {
            const off_t base = m_base.load();
            const std::size_t written = WriteAllAt(m_fd.load(), bytes.data(), bytes.size(), base);
            ++m_writeOuts;
            m_base.store(base + static_cast<off_t>(written));
            return;
        }
    }
    std::memcpy(m_buffer.get() + used, bytes.data(), bytes.size());
    // Published after the bytes: a signal handler never writes out bytes not yet copied.
    m_used.store(used + bytes.size(), std::memory_order_release);
}

void LogFile::flush() {
    const std::size_t used = m_used.load(std::memory_order_relaxed);
    if (!isOpen() || used == 0)
        return;
    const off_t base = m_base.load();
    ++m_writeOuts;
    const std::size_t written = WriteAllAt(m_fd.load(), m_buffer.get(), used, base);
    // The buffer is emptied before the base moves on: in between, a signal handler finds
    // nothing to write rather than the old bytes for the new place. Bytes the file did not take
    // (a full disk) are dropped, so the log goes on where the file ends.
    m_used.store(0, std::memory_order_release);
    m_base.store(base + static_cast<off_t>(written));
}

void LogFile::close() {
    if (!isOpen())
        return;
    flush();
    const int fd = m_fd.exchange(-1);
    ::close(fd);
}

void LogFile::writeOutFromSignal() const noexcept {
    const int fd = m_fd.load();
    if (fd < 0)
        return;
    const std::size_t used = m_used.load(std::memory_order_acquire);
    if (used == 0)
        return;
    WriteAllAt(fd, m_buffer.get(), used, m_base.load());
}

} // namespace orb
