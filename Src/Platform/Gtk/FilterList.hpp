#pragma once

// The file dialogs' filter list: matching patterns regardless of letter case, and the
// extension rules of a save dialog whose typed name follows the selected filter. Names and
// patterns are UTF-8 (or a path's bytes): only ASCII letters, dots and slashes are looked at.

#include <optional>
#include <string>
#include <string_view>

#include "Platform/Dialogs.hpp"

namespace orb::platform {

// A shell pattern that matches the given one regardless of ASCII letter case, with the
// bracket character made literal; "*.*" matches every name.
std::string CaseInsensitivePattern(std::string_view pattern);

// The first concrete extension of the filter ("png" for "*.png;*.PNG"), if any ("*.*" has none).
std::optional<std::string> FirstExtension(const FileTypeFilter& filter);

// The extension of the last path component, without the dot; nothing when the name has none
// (no dot after its first character, or nothing after the last dot).
std::optional<std::string> ExtensionOf(std::string_view name);

// The name as the dialog returns it: a name without extension gets the filter's first one.
std::string WithDefaultExtension(std::string_view name, const FileTypeFilter& filter);

// The typed name after the user selected another filter: an extension that the new filter does
// not list is replaced by the filter's first one; other names stay as typed.
std::string WithFilterExtension(std::string_view name, const FileTypeFilter& filter);

} // namespace orb::platform
