#include "Platform/Gtk/FilterList.hpp"

#include "Platform/Gtk/Utf8.hpp"

namespace orb::platform {

namespace {

wchar_t AsciiLower(wchar_t c) { return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c - L'A' + L'a') : c; }

bool EqualNoCase(std::wstring_view a, std::wstring_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (AsciiLower(a[i]) != AsciiLower(b[i])) {
            return false;
        }
    }
    return true;
}

std::wstring_view Trim(std::wstring_view text) {
    while (!text.empty() && text.front() == L' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == L' ') {
        text.remove_suffix(1);
    }
    return text;
}

// "png" for "*.png"; nothing for patterns that are not a plain extension pattern.
std::optional<std::wstring> PlainExtension(std::wstring_view pattern) {
    if (pattern.size() < 3 || pattern.substr(0, 2) != L"*.") {
        return std::nullopt;
    }
    std::wstring_view ext = pattern.substr(2);
    if (ext.find_first_of(L"*?[]") != std::wstring_view::npos || ext.find(L'.') != std::wstring_view::npos) {
        return std::nullopt;
    }
    return std::wstring(ext);
}

size_t BaseNameStart(std::wstring_view name) {
    const size_t slash = name.find_last_of(L'/');
    return slash == std::wstring_view::npos ? 0 : slash + 1;
}

} // namespace

std::vector<FilterEntry> ParseFilterList(std::wstring_view text) {
    std::vector<std::wstring_view> parts;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(L'\0', start);
        if (end == std::wstring_view::npos) {
            end = text.size();
        }
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    std::vector<FilterEntry> filters;
    for (size_t i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].empty()) {
            break;
        }
        FilterEntry entry;
        entry.description = std::wstring(parts[i]);
        std::wstring_view patterns = parts[i + 1];
        size_t p = 0;
        while (p <= patterns.size()) {
            size_t semi = patterns.find(L';', p);
            if (semi == std::wstring_view::npos) {
                semi = patterns.size();
            }
            std::wstring_view one = Trim(patterns.substr(p, semi - p));
            if (!one.empty()) {
                entry.patterns.emplace_back(one);
            }
            p = semi + 1;
        }
        filters.push_back(std::move(entry));
    }
    return filters;
}

std::string CaseInsensitivePattern(std::wstring_view pattern) {
    if (pattern == L"*.*") {
        return "*";
    }
    std::wstring out;
    for (wchar_t c : pattern) {
        const wchar_t lower = AsciiLower(c);
        if (lower >= L'a' && lower <= L'z') {
            const auto upper = static_cast<wchar_t>(lower - L'a' + L'A');
            out += L'[';
            out += lower;
            out += upper;
            out += L']';
        } else if (c == L'[') {
            out += L"[[]";
        } else {
            out += c;
        }
    }
    return ToUtf8(out);
}

std::optional<std::wstring> FirstExtension(const FilterEntry& filter) {
    for (const std::wstring& pattern : filter.patterns) {
        if (auto ext = PlainExtension(pattern)) {
            return ext;
        }
    }
    return std::nullopt;
}

std::optional<std::wstring> ExtensionOf(std::wstring_view name) {
    const std::wstring_view base = name.substr(BaseNameStart(name));
    const size_t dot = base.find_last_of(L'.');
    if (dot == std::wstring_view::npos || dot == 0 || dot + 1 == base.size()) {
        return std::nullopt;
    }
    return std::wstring(base.substr(dot + 1));
}

std::wstring WithDefaultExtension(std::wstring_view name, const FilterEntry& filter) {
    std::wstring result(name);
    if (ExtensionOf(name)) {
        return result;
    }
    const auto ext = FirstExtension(filter);
    if (!ext || result.size() == BaseNameStart(result)) {
        return result;
    }
    while (result.size() > BaseNameStart(result) + 1 && result.back() == L'.') {
        result.pop_back();
    }
    if (result.back() != L'.') {
        result += L'.';
    }
    return result + *ext;
}

std::wstring WithFilterExtension(std::wstring_view name, const FilterEntry& filter) {
    std::wstring result(name);
    const auto current = ExtensionOf(name);
    const auto first = FirstExtension(filter);
    if (!current || !first) {
        return result;
    }
    for (const std::wstring& pattern : filter.patterns) {
        if (pattern == L"*.*" || pattern == L"*") {
            return result;
        }
        if (auto ext = PlainExtension(pattern); ext && EqualNoCase(*ext, *current)) {
            return result;
        }
    }
    result.resize(result.size() - current->size());
    return result + *first;
}

} // namespace orb::platform
