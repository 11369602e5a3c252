#pragma once

#include <cstdio>
#include <memory>
#include <string>

namespace orb {

// Opens a file with stdio for reading ("rb") or writing ("wb", "ab"). Directories are refused
// (reading one would only fail later).
std::FILE* OpenFile(const std::string& nativePath, const char* mode);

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
