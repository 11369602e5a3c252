#include "Input/CInput.hpp"

#include "Text/Unicode.hpp"

namespace orb {

void CInput::addText(std::string_view utf8) {
    // Bytes that are not UTF-8 are taken as the lenient decoder takes them.
    std::wstring decoded;
    unicode::DecodeUtf8Lenient(utf8, decoded);
    for (const wchar_t c : decoded) {
        addChar(static_cast<char32_t>(c));
    }
}

} // namespace orb
