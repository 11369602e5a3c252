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
    for (std::size_t i = start; i < bytes.size();) {
        const std::uint8_t b = bytes[i];
        std::uint32_t c = b;
        std::size_t extra = 0;
        if (b >= 0xF0) {
            c = b & 0x07;
            extra = 3;
        } else if (b >= 0xE0) {
            c = b & 0x0F;
            extra = 2;
        } else if (b >= 0xC0) {
            c = b & 0x1F;
            extra = 1;
        }
        ++i;
        for (std::size_t k = 0; k < extra && i < bytes.size(); ++k, ++i) {
            c = (c << 6) | (bytes[i] & 0x3F);
        }
        out += static_cast<wchar_t>(c);
    }
    return out;
}

std::wstring DecodeUtf16(const std::vector<std::uint8_t>& bytes, bool bigEndian) {
    std::wstring out;
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
        std::uint32_t unit = bigEndian ? (bytes[i] << 8) | bytes[i + 1] : bytes[i] | (bytes[i + 1] << 8);
        if (unit >= 0xD800 && unit < 0xDC00 && i + 3 < bytes.size()) {
            const std::uint32_t low =
                bigEndian ? (bytes[i + 2] << 8) | bytes[i + 3] : bytes[i + 2] | (bytes[i + 3] << 8);
            unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
            i += 2;
        }
        out += static_cast<wchar_t>(unit);
    }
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
        const bool bom = bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF;
        text = DecodeUtf8(bytes, bom ? 3 : 0);
    }
    lines.clear();
    std::wstring line;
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
