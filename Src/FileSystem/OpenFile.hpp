#pragma once

#include <cstdio>
#include <string>

namespace orb {

// Opens a file with stdio for reading ("rb") or writing ("wb", "ab"). Directories are refused
// (reading one would only fail later). Writers get a large buffer: nothing is flushed per write.
std::FILE* OpenFile(const std::string& nativePath, const char* mode);

} // namespace orb
