#pragma once

// The file dialogs' filter list: parsing the zero-separated pairs, matching patterns
// regardless of letter case, and the extension rules of a save dialog whose default
// extension is empty (follow the selected filter).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orb::platform {

struct FilterEntry {
    std::wstring description;
    std::vector<std::wstring> patterns; // "*.png", "*.jpg", ... in the given order
};

// Pairs of zero-terminated description and pattern texts, ending at an empty description
// (or at the end of the text). Patterns are split at ";" and trimmed of spaces.
std::vector<FilterEntry> ParseFilterList(std::wstring_view zeroSeparated);

// A shell pattern that matches the given one regardless of ASCII letter case, with the
// bracket character made literal; "*.*" matches every name.
std::string CaseInsensitivePattern(std::wstring_view pattern);

// The first concrete extension of the filter ("png" for "*.png;*.PNG"), if any ("*.*" has none).
std::optional<std::wstring> FirstExtension(const FilterEntry& filter);

// The extension of the last path component, without the dot; nothing when the name has none
// (no dot after its first character, or nothing after the last dot).
std::optional<std::wstring> ExtensionOf(std::wstring_view name);

// The name as the dialog returns it: a name without extension gets the filter's first one.
std::wstring WithDefaultExtension(std::wstring_view name, const FilterEntry& filter);

// The typed name after the user selected another filter: an extension that the new filter does
// not list is replaced by the filter's first one; other names stay as typed.
std::wstring WithFilterExtension(std::wstring_view name, const FilterEntry& filter);

} // namespace orb::platform
