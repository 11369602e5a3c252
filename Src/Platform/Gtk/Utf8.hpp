#pragma once

#include <string>
#include <string_view>

namespace orb::platform {

// Wide (UTF-32) text to UTF-8; values that are no Unicode scalar value become U+FFFD.
std::string ToUtf8(std::wstring_view text);
// UTF-8 to wide text; malformed sequences become U+FFFD.
std::wstring FromUtf8(std::string_view text);

} // namespace orb::platform
