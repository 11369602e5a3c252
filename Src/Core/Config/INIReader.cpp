/*
 * Loads an INI file into a property tree and answers typed lookups from it. open reads the raw
 * bytes, decodes them to wide text by the detected encoding and parses that; only a full success
 * reaches the shared state. Every typed get goes through getOptional and falls back to the
 * caller's default when the key is absent or its text does not convert.
 */
#include "Core/Config/INIReader.hpp"

#include <climits>
#include <cwctype>
#include <locale>
#include <sstream>

#include <boost/property_tree/ini_parser.hpp>
#include <boost/property_tree/ptree.hpp>

#include "FileSystem/NativePath.hpp"
#include "FileSystem/OpenFile.hpp"
#include "Orbel/FileSystem.hpp"
#include "Orbel/Log.hpp"
#include "Text/Unicode.hpp"

namespace orb {

// Held through a shared pointer, so opening or closing one reader changes what its copies see.
struct INIReader::State {
    boost::property_tree::wptree tree;
    std::wstring fullPath;
    bool open = false;
};

namespace {

bool ReadWholeFile(const std::wstring& path, std::string& bytes) {
    std::FILE* file = OpenFile(NativePath(path), "rb");
    if (!file)
        return false;
    char buffer[16384];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof(buffer), file)) > 0)
        bytes.append(buffer, got);
    // fread returns 0 both at the end and on an error; only ferror tells them apart.
    const bool good = !std::ferror(file);
    std::fclose(file);
    return good;
}

std::wstring Decode(const std::string& bytes, TextEncoding encoding) {
    std::wstring text;
    switch (encoding) {
    // Skips the 3-byte mark. substr throws on fewer than 3 bytes, so UTF8 may be passed only for
    // text that starts with the mark.
    case TextEncoding::UTF8: unicode::DecodeUtf8Lenient(std::string_view(bytes).substr(3), text); break;
    case TextEncoding::UTF16LE:
    case TextEncoding::UTF16BE: {
        const bool bigEndian = encoding == TextEncoding::UTF16BE;
        std::u16string units;
        units.reserve(bytes.size() / 2);
        // Starts after the 2-byte mark; an odd byte at the end is dropped.
        for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
            const auto a = static_cast<unsigned char>(bytes[i]);
            const auto b = static_cast<unsigned char>(bytes[i + 1]);
            // Bytes 41 00 in little-endian order give 0x0041, the letter A.
            units += static_cast<char16_t>(bigEndian ? (a << 8) | b : (b << 8) | a);
        }
        unicode::DecodeUtf16(units, text);
        break;
    }
    case TextEncoding::Default:
    default: unicode::DecodeUtf8Lenient(bytes, text); break;
    }
    return text;
}

// A decimal integer the way a wide input stream reads one: white space skipped, an optional
// sign, digits up to the first non-digit. Nothing when there are no digits or it does not fit.
std::optional<std::int32_t> ParseLeadingInteger(const std::wstring& text) {
    std::size_t i = 0;
    while (i < text.size() && std::iswspace(static_cast<wint_t>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == L'+' || text[i] == L'-'))
        negative = text[i++] == L'-';
    const std::size_t digitsStart = i;
    std::int64_t magnitude = 0;
    while (i < text.size() && text[i] >= L'0' && text[i] <= L'9') {
        magnitude = magnitude * 10 + (text[i] - L'0');
        // One above INT32_MAX is let through because -2147483648 is valid. Stopping here also
        // keeps a long run of digits from overflowing the 64-bit sum.
        if (magnitude > static_cast<std::int64_t>(INT32_MAX) + 1)
            return std::nullopt;
        ++i;
    }
    if (i == digitsStart)
        return std::nullopt;
    const std::int64_t value = negative ? -magnitude : magnitude;
    // Rejects 2147483648 without a minus sign, which the loop allowed.
    if (value > INT32_MAX || value < INT32_MIN)
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

} // namespace

INIReader::INIReader() : m_state(std::make_shared<State>()) {}

INIReader::INIReader(const std::wstring& path) : INIReader() { open(path); }

bool INIReader::open(const std::wstring& path) {
    // Closing first means that a failed open leaves the reader closed and empty, not holding the
    // previous file.
    if (m_state->open)
        close();
    const std::wstring fullPath = FileSystem::FullPath(path);
    const TextEncoding encoding = FileSystem::DetectEncoding(fullPath);
    std::string bytes;
    if (!ReadWholeFile(fullPath, bytes))
        return false;
    std::wistringstream stream(Decode(bytes, encoding));
    // Keeps the program's global locale from affecting the parse.
    stream.imbue(std::locale::classic());
    // Parsed into a local tree, so an exception midway leaves no partial content in the state.
    boost::property_tree::wptree tree;
    try {
        // Throws on a malformed line and also on a key repeated within a section.
        boost::property_tree::ini_parser::read_ini(stream, tree);
    } catch (const std::exception&) {
        Log(LogLevel::Fail, L"INIReader \"", fullPath, L"\" のロードに失敗しました。");
        return false;
    }
    m_state->tree = std::move(tree);
    m_state->fullPath = fullPath;
    m_state->open = true;
    return true;
}

void INIReader::close() {
    m_state->tree.clear();
    m_state->fullPath.clear();
    m_state->open = false;
}

bool INIReader::isOpened() const { return m_state->open; }

// The reference points into the shared state, so a later open or close changes the text behind it.
const std::wstring& INIReader::path() const { return m_state->fullPath; }

std::optional<std::wstring> INIReader::getOptional(const std::wstring& path) const {
    // Each dot steps down one level: "Window.iWidth" is key iWidth in section Window. A closed
    // reader has an empty tree and finds nothing.
    const auto child = m_state->tree.get_child_optional(boost::property_tree::wptree::path_type(path, L'.'));
    if (!child)
        return std::nullopt;
    return child->data();
}

std::wstring INIReader::get(const std::wstring& path, const std::wstring& defaultValue) const {
    return getOptional(path).value_or(defaultValue);
}

std::wstring INIReader::get(const std::wstring& path, const wchar_t* defaultValue) const {
    return get(path, std::wstring(defaultValue ? defaultValue : L""));
}

bool INIReader::get(const std::wstring& path, bool defaultValue) const {
    const auto value = getOptional(path);
    if (!value)
        return defaultValue;
    const std::wstring lowered = String::lowercased(*value);
    if (lowered == L"true")
        return true;
    if (lowered == L"false")
        return false;
    // Text such as "1" or "yes" is not a boolean here and gives the default.
    return defaultValue;
}

std::int32_t INIReader::get(const std::wstring& path, std::int32_t defaultValue) const {
    const auto value = getOptional(path);
    if (!value)
        return defaultValue;
    // "640px" gives 640, while "px640" gives the default.
    return ParseLeadingInteger(*value).value_or(defaultValue);
}

} // namespace orb
