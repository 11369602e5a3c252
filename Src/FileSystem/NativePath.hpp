#pragma once

#include <string>

#include "Orbel/Text.hpp"

namespace orb {

// The bytes the operating system takes for a wide path (UTF-8); empty when the path holds
// no valid text or a NUL character, which no file name can hold.
inline std::string NativePath(const std::wstring& path) {
    if (path.find(L'\0') != std::wstring::npos)
        return std::string();
    return WideToNarrow(path);
}

} // namespace orb
