/*
 * Reads shader files from disk, either as raw bytes or as text split into lines. Lists go through
 * the same byte reader as code; their byte-order mark then picks the decoder, and the decoded text
 * is cut at line feeds.
 */
#include "Graphics/ShaderFiles.hpp"

#include "Text/Unicode.hpp"

#include <fstream>
#include <iterator>

namespace orb {

std::string NarrowPath(const std::wstring& path) {
    std::string out;
    unicode::EncodeUtf8(out, path);
    return out;
}

// Binary mode keeps newline translation away from the bytes. On failure code is left as it was.
bool ReadShaderCode(const std::wstring& path, std::vector<std::uint8_t>& code) {
    std::ifstream file(NarrowPath(path), std::ios::binary);
    if (!file) {
        return false;
    }
    code.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return true;
}

namespace {

std::wstring DecodeUtf8(const std::vector<std::uint8_t>& bytes, std::size_t start) {
    std::wstring out;
    if (start < bytes.size()) {
        unicode::DecodeUtf8Lenient(
            std::string_view(reinterpret_cast<const char*>(bytes.data()) + start, bytes.size() - start), out);
    }
    return out;
}

std::wstring DecodeUtf16(const std::vector<std::uint8_t>& bytes, bool bigEndian) {
    // The two bytes of the byte-order mark are skipped.
    std::u16string units;
    // The i + 1 bound drops a lone last byte. Little-endian 41 00 and big-endian 00 41 both give
    // 0x0041.
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
        units += static_cast<char16_t>(bigEndian ? (bytes[i] << 8) | bytes[i + 1] : bytes[i] | (bytes[i + 1] << 8));
    }
    std::wstring out;
    unicode::DecodeUtf16(units, out);
    return out;
}

} // namespace

bool ReadShaderList(const std::wstring& path, std::vector<std::wstring>& lines) {
    std::vector<std::uint8_t> bytes;
    if (!ReadShaderCode(path, bytes)) {
        return false;
    }
    std::wstring text;
    if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
        text = DecodeUtf16(bytes, false);
    } else if (bytes.size() >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF) {
        text = DecodeUtf16(bytes, true);
    } else {
        // Without a mark the text starts at byte 0; skipping the three mark bytes keeps them out
        // of the first line.
        const bool bom = bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF;
        text = DecodeUtf8(bytes, bom ? 3 : 0);
    }
    lines.clear();
    std::wstring line;
    // Carriage returns are dropped wherever they stand and blank lines are kept: "a\r\n\nb" gives
    // "a", "" and "b".
    for (wchar_t c : text) {
        if (c == L'\n') {
            lines.push_back(line);
            line.clear();
        } else if (c != L'\r') {
            line += c;
        }
    }
    if (!line.empty()) {
        lines.push_back(line);
    }
    return true;
}

} // namespace orb
