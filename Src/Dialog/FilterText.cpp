#include "Dialog/FilterText.hpp"

#include <algorithm>

namespace orb {

std::wstring MakeFilterText(const std::vector<FileFilter>& filters) {
    std::wstring text;
    for (const FileFilter& filter : filters) {
        text += filter.description;
        text += L'\n';
        text += filter.pattern;
        text += L'\n';
    }
    text += L'\n';
    return text;
}

std::wstring ToPlatformFilter(const std::wstring& filterText) {
    std::wstring platform = filterText;
    std::replace(platform.begin(), platform.end(), L'\n', L'\0');
    return platform;
}

} // namespace orb
