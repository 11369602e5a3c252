/*
 * Small helpers that build new strings from views and leave their input untouched. Letter case is
 * changed by ASCII rules alone, with no locale. XMLEscape replaces the five characters that have
 * predefined XML entities.
 */
#include "Orbel/Text.hpp"

namespace orb {

namespace String {

std::wstring lowercased(std::wstring_view text) {
    std::wstring out(text);
    for (wchar_t& c : out) {
        if (c >= L'A' && c <= L'Z')
            c = static_cast<wchar_t>(c + 32);
    }
    return out;
}

std::wstring paddedLeft(std::wstring_view text, std::size_t length, wchar_t character) {
    std::wstring out;
    // Tested first because the unsigned subtraction would wrap for longer text, which is returned
    // whole, not cut.
    if (text.size() < length)
        out.assign(length - text.size(), character);
    out += text;
    return out;
}

std::wstring replaced(std::wstring_view text, wchar_t from, wchar_t to) {
    std::wstring out(text);
    for (wchar_t& c : out) {
        if (c == from)
            c = to;
    }
    return out;
}

std::vector<std::wstring> split(std::wstring_view text, wchar_t separator) {
    std::vector<std::wstring> pieces;
    // Empty text gives no pieces, but empty pieces inside text are kept: "a,,b" gives three, and
    // "a," gives "a" and "".
    if (text.empty())
        return pieces;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(separator, start);
        if (end == std::wstring_view::npos) {
            pieces.emplace_back(text.substr(start));
            return pieces;
        }
        pieces.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
}

// substr clamps to the text's length, so a text shorter than the prefix compares unequal instead
// of throwing.
bool startsWith(std::wstring_view text, std::wstring_view prefix) { return text.substr(0, prefix.size()) == prefix; }

} // namespace String

std::wstring XMLEscape(std::wstring_view text) {
    std::wstring out;
    out.reserve(text.size() + text.size() / 8);
    // A single pass over the input, so the & of an entity just written is not escaped again.
    for (const wchar_t c : text) {
        switch (c) {
        case L'"': out += L"&quot;"; break;
        case L'&': out += L"&amp;"; break;
        case L'\'': out += L"&apos;"; break;
        case L'<': out += L"&lt;"; break;
        case L'>': out += L"&gt;"; break;
        default: out += c; break;
        }
    }
    return out;
}

} // namespace orb
