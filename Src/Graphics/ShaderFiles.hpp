#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orb {

// The lines of a shader list file (UTF-8, or UTF-16 with its byte-order mark); false when the
// file cannot be opened.
bool ReadShaderList(const std::wstring& path, std::vector<std::wstring>& lines);

// A whole shader code file; false when it cannot be opened.
bool ReadShaderCode(const std::wstring& path, std::vector<std::uint8_t>& code);

// A wide path as the file system's narrow (UTF-8) form.
std::string NarrowPath(const std::wstring& path);

} // namespace orb
