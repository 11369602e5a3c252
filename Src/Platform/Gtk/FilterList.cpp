/*
 * Turns a dialog's file type patterns into case-insensitive globs and fits typed file names to the
 * chosen filter. Both name functions split off the current extension with ExtensionOf and take the
 * replacement from the first plain "*.ext" pattern; one only adds a missing extension, the other
 * swaps one that the filter does not accept. Nothing here touches the file system or keeps state.
 */
#include "Platform/Gtk/FilterList.hpp"

namespace orb::platform {

namespace {

// Only ASCII letters change, so the bytes of multi-byte UTF-8 characters pass through intact
// whatever the locale.
char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualNoCase(std::string_view a, std::string_view b) {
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

// "png" for "*.png"; nothing for patterns that are not a plain extension pattern.
std::optional<std::string> PlainExtension(std::string_view pattern) {
    if (pattern.size() < 3 || pattern.substr(0, 2) != "*.") {
        return std::nullopt;
    }
    std::string_view ext = pattern.substr(2);
    // Wildcards cannot serve as a literal extension, and "*.tar.gz" is refused because ExtensionOf
    // yields only "gz", which could never equal "tar.gz".
    if (ext.find_first_of("*?[]") != std::string_view::npos || ext.find('.') != std::string_view::npos) {
        return std::nullopt;
    }
    return std::string(ext);
}

size_t BaseNameStart(std::string_view name) {
    const size_t slash = name.find_last_of('/');
    return slash == std::string_view::npos ? 0 : slash + 1;
}

} // namespace

std::string CaseInsensitivePattern(std::string_view pattern) {
    // As a glob, "*.*" would demand a dot and hide names such as "README".
    if (pattern == "*.*") {
        return "*";
    }
    std::string out;
    for (char c : pattern) {
        const char lower = AsciiLower(c);
        if (lower >= 'a' && lower <= 'z') {
            const auto upper = static_cast<char>(lower - 'a' + 'A');
            out += '[';
            out += lower;
            out += upper;
            out += ']';
        } else if (c == '[') {
            // A bracket set holding just "[" matches that character literally, while "*" and "?"
            // stay wildcards. "*.png" becomes "*.[pP][nN][gG]".
            out += "[[]";
        } else {
            out += c;
        }
    }
    return out;
}

std::optional<std::string> FirstExtension(const FileTypeFilter& filter) {
    for (const std::string& pattern : filter.patterns) {
        if (auto ext = PlainExtension(pattern)) {
            return ext;
        }
    }
    return std::nullopt;
}

std::optional<std::string> ExtensionOf(std::string_view name) {
    const std::string_view base = name.substr(BaseNameStart(name));
    const size_t dot = base.find_last_of('.');
    // A leading dot marks a hidden name, not an extension, so ".profile" has none; neither has
    // "photo." with nothing after its dot.
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == base.size()) {
        return std::nullopt;
    }
    return std::string(base.substr(dot + 1));
}

std::string WithDefaultExtension(std::string_view name, const FileTypeFilter& filter) {
    std::string result(name);
    if (ExtensionOf(name)) {
        return result;
    }
    const auto ext = FirstExtension(filter);
    if (!ext || result.size() == BaseNameStart(result)) {
        return result;
    }
    // Drops trailing dots so that "photo.." becomes "photo.png", but keeps at least one character
    // of the base name, so back() stays valid.
    while (result.size() > BaseNameStart(result) + 1 && result.back() == '.') {
        result.pop_back();
    }
    if (result.back() != '.') {
        result += '.';
    }
    return result + *ext;
}

std::string WithFilterExtension(std::string_view name, const FileTypeFilter& filter) {
    std::string result(name);
    const auto current = ExtensionOf(name);
    const auto first = FirstExtension(filter);
    if (!current || !first) {
        return result;
    }
    for (const std::string& pattern : filter.patterns) {
        if (pattern == "*.*" || pattern == "*") {
            return result;
        }
        if (auto ext = PlainExtension(pattern); ext && EqualNoCase(*ext, *current)) {
            return result;
        }
    }
    // Cuts the extension but leaves its dot: "a.jpg" becomes "a.", then "a.png".
    result.resize(result.size() - current->size());
    return result + *first;
}

} // namespace orb::platform
