#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace orb {

// The log's file: a descriptor opened once and a buffer of its own, so that what the buffer
// holds can still be written out by a signal handler when the process dies (writeOutFromSignal).
// The buffer always holds the bytes that belong at file offset `base`; writing it out twice
// puts the same bytes at the same place, so a handler that runs in the middle of a write-out
// does no harm. One writer at a time (the logger's lock); the signal path takes no lock.
class LogFile {
public:
    static constexpr std::size_t Capacity = 64 * 1024;

    LogFile();
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    // Creates or empties the file. False when it cannot be opened; everything later is then
    // ignored.
    bool open(const std::string& nativePath);
    bool isOpen() const { return m_fd.load() >= 0; }
    // Adds bytes to the buffer; a full buffer is written out first (a piece larger than the
    // buffer goes to the file at once).
    void append(std::string_view bytes);
    // Writes out what the buffer holds.
    void flush();
    // Flushes and closes.
    void close();
    // Number of write-outs so far.
    std::size_t writeOuts() const { return m_writeOuts; }

    // Async-signal-safe: writes the buffered bytes to their place in the file with plain
    // pwrite calls; changes nothing in the object.
    void writeOutFromSignal() const noexcept;

private:
    std::atomic<int> m_fd{-1};
    std::unique_ptr<char[]> m_buffer;
    std::atomic<std::size_t> m_used{0};
    std::atomic<off_t> m_base{0}; // where the buffer's first byte goes in the file
    std::size_t m_writeOuts = 0;
};

} // namespace orb
