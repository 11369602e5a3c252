#pragma once

#include <string>
#include <string_view>

namespace orb::platform {

// Wide (UTF-32) text to UTF-8; values that are no Unicode scalar value become U+FFFD.
std::string ToUtf8(std::wstring_view text);
// UTF-8 to wide text; malformed sequences become U+FFFD.
std::wstring FromUtf8(std::string_view text);

// File names are bytes, whatever their encoding: these keep every byte (see NarrowToWide).
// Use them for what GTK calls a filename, the UTF-8 pair above for what it shows.
std::string ToFileName(const std::wstring& path);
std::wstring FromFileName(const char* name);

} // namespace orb::platform
