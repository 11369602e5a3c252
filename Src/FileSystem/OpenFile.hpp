#pragma once

#include <cstdio>
#include <memory>
#include <string>

namespace orb {

// Opens a file with stdio for reading ("rb") or writing ("wb", "ab"). Reading takes a regular
// file only; writing a regular file or a character device (a terminal, /dev/null). A folder is
// refused (reading one would only fail later); a named pipe, a socket or another device is
// refused without waiting on it (opening a pipe waits for its other end), with a fail entry
// saying it is not a regular file.
std::FILE* OpenFile(const std::string& nativePath, const char* mode);

// The regular file at the path opened for reading (a descriptor), or -1: missing, unreadable,
// or not a regular file. Never waits on a pipe or device, and logs nothing.
int OpenRegularFileForReading(const std::string& nativePath);

// The buffer of a writer: large, so that nothing is written to the file per call. It must
// outlive the FILE it is given to.
class WriteBuffer {
public:
    static constexpr std::size_t Size = 64 * 1024;
    void attachTo(std::FILE* file) {
        if (!m_bytes)
            m_bytes = std::make_unique<char[]>(Size);
        std::setvbuf(file, m_bytes.get(), _IOFBF, Size);
    }

private:
    std::unique_ptr<char[]> m_bytes;
};

} // namespace orb
