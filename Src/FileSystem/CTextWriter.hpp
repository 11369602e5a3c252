#pragma once

#include <cstdio>

#include "FileSystem/OpenFile.hpp"
#include <string>

#include "Orbel/FileSystem.hpp"

namespace orb {

// The open file behind TextWriter handles.
class CTextWriter {
public:
    CTextWriter() = default;
    ~CTextWriter() { close(); }
    CTextWriter(const CTextWriter&) = delete;
    CTextWriter& operator=(const CTextWriter&) = delete;

    // Flushes and closes; false when anything written was not taken by the file.
    bool close() {
        fullPath.clear();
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
    TextEncoding encoding = TextEncoding::UTF8;
    bool utf16 = false;
    bool byteOrderMarkPending = false; // UTF-8 into an empty file: the mark goes before the first text
    bool failed = false;
};

} // namespace orb
