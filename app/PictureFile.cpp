/*
 * Builds the window title from the stored path and the changed flag; a path without a slash counts
 * whole as the name.
 */
#include "PictureFile.hpp"

namespace tessel {

std::wstring FileNameOf(const std::wstring& path) {
    const std::size_t slash = path.find_last_of(L'/');
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

std::wstring PictureFile::windowTitle() const {
    const std::wstring mark = m_changed ? L"*" : L"";
    if (m_path.empty()) {
        return mark + L"Tessel";
    }
    return mark + FileNameOf(m_path) + L" - Tessel";
}

} // namespace tessel
