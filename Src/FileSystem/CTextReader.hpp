#pragma once

#include <cstdio>
#include <string>

#include "Orbel/FileSystem.hpp"

namespace orb {

// The open file behind TextReader handles.
class CTextReader {
public:
    CTextReader() = default;
    ~CTextReader() { close(); }
    CTextReader(const CTextReader&) = delete;
    CTextReader& operator=(const CTextReader&) = delete;

    void close() {
        fullPath.clear();
        if (file)
            std::fclose(file);
        file = nullptr;
        reachedEnd = false;
    }

    std::FILE* file = nullptr;
    std::wstring fullPath;
    TextEncoding encoding = TextEncoding::UTF8;
    bool utf16 = false;
    bool reachedEnd = false; // an earlier read ran into the end of the file
};

} // namespace orb
