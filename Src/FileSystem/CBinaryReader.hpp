/*
 * Owns a reader's C stream and closes it on destruction.
 */
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace orb {

// The open file behind BinaryReader handles.
class CBinaryReader {
public:
    CBinaryReader() = default;
    ~CBinaryReader() { close(); }
    // A copy would hold the same stream and close it a second time.
    CBinaryReader(const CBinaryReader&) = delete;
    CBinaryReader& operator=(const CBinaryReader&) = delete;

    void close() {
        if (file)
            std::fclose(file);
        // Clearing the pointer makes a repeated close(), such as the destructor's, do nothing.
        file = nullptr;
    }

    std::FILE* file = nullptr;
    std::int64_t size = 0;
    std::wstring fullPath;
};

} // namespace orb
