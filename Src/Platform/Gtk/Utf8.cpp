/*
 * Forwards GTK's text and file names to the shared conversion functions, keeping the two kinds
 * apart.
 */
#include "Platform/Gtk/Utf8.hpp"

#include "Orbel/Text.hpp"
#include "Text/Unicode.hpp"

namespace orb::platform {

std::string ToUtf8(std::wstring_view text) { return unicode::ToUtf8(text); }

std::wstring FromUtf8(std::string_view text) {
    std::wstring out;
    unicode::DecodeUtf8Lenient(text, out);
    return out;
}

std::string ToFileName(const std::wstring& path) { return WideToNarrow(path); }

// A null name gives an empty string instead of reaching NarrowToWide.
std::wstring FromFileName(const char* name) { return name != nullptr ? NarrowToWide(name) : std::wstring(); }

} // namespace orb::platform
