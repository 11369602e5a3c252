#pragma once

#include <cstdio>
#include <string>

#include "FileSystem/OpenFile.hpp"
#include "Orbel/FileSystem.hpp"

namespace orb {

// Creates the missing folders above the file and opens it for writing bytes, emptied or at
// the end. Null when it cannot be opened.
std::FILE* OpenForWriting(const std::wstring& path, OpenMode mode, WriteBuffer& buffer);

} // namespace orb
