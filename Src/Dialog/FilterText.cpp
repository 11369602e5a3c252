/*
 * Converts file filters to one flat text and back into the platform's type list, so that filters
 * can pass through the dialog interface as a plain string.
 */
#include "Dialog/FilterText.hpp"

#include <string_view>

#include "Text/Unicode.hpp"

namespace orb {

namespace {

std::wstring_view Trim(std::wstring_view text) {
    while (!text.empty() && text.front() == L' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == L' ') {
        text.remove_suffix(1);
    }
    return text;
}

// "*.png; *.jpg" is cut at index 5 and then at its end, 12, giving "*.png" and "*.jpg". The final
// piece sets p to 13, past the size, which ends the loop. Empty pieces, as from ";;", are skipped.
std::vector<std::string> SplitPatterns(std::wstring_view patterns) {
    std::vector<std::string> split;
    size_t p = 0;
    while (p <= patterns.size()) {
        size_t semi = patterns.find(L';', p);
        if (semi == std::wstring_view::npos) {
            semi = patterns.size();
        }
        const std::wstring_view one = Trim(patterns.substr(p, semi - p));
        if (!one.empty()) {
            split.push_back(unicode::ToUtf8(one));
        }
        p = semi + 1;
    }
    return split;
}

} // namespace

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

std::vector<platform::FileTypeFilter> ToDialogFilters(const std::wstring& filterText) {
    // The length is given explicitly because the constructor would otherwise stop at the zero
    // character and leave only the line feed as a separator.
    constexpr std::wstring_view kEnds(L"\n\0", 2);
    const std::wstring_view text = filterText;
    std::vector<std::wstring_view> parts;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of(kEnds, start);
        if (end == std::wstring_view::npos) {
            end = text.size();
        }
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    std::vector<platform::FileTypeFilter> filters;
    // Stepping in pairs drops a description that has no pattern after it. "A\n*.a\n\n" splits into
    // "A", "*.a" and an empty part, which gives one filter.
    for (size_t i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].empty()) {
            break;
        }
        filters.push_back({unicode::ToUtf8(parts[i]), SplitPatterns(parts[i + 1])});
    }
    return filters;
}

} // namespace orb
