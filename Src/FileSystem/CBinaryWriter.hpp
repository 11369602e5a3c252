#pragma once

#include <cstdio>

#include "FileSystem/OpenFile.hpp"
#include <string>

namespace orb {

// The open file behind BinaryWriter handles.
class CBinaryWriter {
public:
    CBinaryWriter() = default;
    ~CBinaryWriter() { close(); }
    CBinaryWriter(const CBinaryWriter&) = delete;
    CBinaryWriter& operator=(const CBinaryWriter&) = delete;

    // Flushes and closes; false when anything written was not taken by the file.
    bool close() {
        if (!file)
            return true;
        const bool flushed = std::fflush(file) == 0;
        const bool closed = std::fclose(file) == 0;
        file = nullptr;
        const bool good = !failed && flushed && closed;
        failed = false;
        return good;
    }

    std::FILE* file = nullptr;
    WriteBuffer buffer; // stdio buffer of `file`; the destructor closes the file first
    std::wstring fullPath;
    bool failed = false;
};

} // namespace orb
