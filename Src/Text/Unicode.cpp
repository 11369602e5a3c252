/*
 * Converts between wide text, with one code point per wchar_t, and UTF-8, UTF-16 or Latin-1 bytes.
 * The encoders put a replacement character where a value is not a Unicode scalar value. The UTF-8
 * decoders share one loop, DecodeUtf8With, and differ only in the callback that handles ill-formed
 * input: stop, replace, or keep the bytes as escape characters. WideToNarrow turns those escape
 * characters back into their bytes, so text from NarrowToWide returns to the same bytes.
 */
#include "Text/Unicode.hpp"

#include "Orbel/Text.hpp"

namespace orb::unicode {

// Writes one to four bytes by the size of c, six bits to each continuation byte: U+3042 becomes E3
// 81 82. It does not check c, so callers must pass a scalar value.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

namespace {
// Splits the unit by shifting, so the byte order written does not depend on the machine's own.
void AppendUnit(std::string& out, char16_t unit, bool bigEndian) {
    const char high = static_cast<char>(unit >> 8);
    const char low = static_cast<char>(unit & 0xFF);
    if (bigEndian) {
        out += high;
        out += low;
    } else {
        out += low;
        out += high;
    }
}

// Decodes one UTF-8 sequence at bytes[i]; returns its length, or 0 when ill-formed (then
// `length` is the number of bytes to skip for one replacement character).
std::size_t DecodeOne(std::string_view bytes, std::size_t i, char32_t& c, std::size_t& skip) {
    const auto b0 = static_cast<unsigned char>(bytes[i]);
    // At least one byte is skipped, so a decoder that follows skip moves forward.
    skip = 1;
    if (b0 < 0x80) {
        c = b0;
        return 1;
    }
    std::size_t length;
    char32_t value;
    char32_t minimum;
    // C0 and C1 are left out because they could only start overlong forms, and F5 and above would
    // pass U+10FFFF. A stray continuation byte, 80 to BF, also ends in the last branch.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2, value = b0 & 0x1F, minimum = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3, value = b0 & 0x0F, minimum = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4, value = b0 & 0x07, minimum = 0x10000;
    } else {
        return 0;
    }
    for (std::size_t k = 1; k < length; ++k) {
        if (i + k >= bytes.size())
            return 0;
        const auto b = static_cast<unsigned char>(bytes[i + k]);
        if ((b & 0xC0) != 0x80)
            return 0;
        value = (value << 6) | (b & 0x3F);
        // Counts only the bytes accepted so far. In E3 81 41 the third byte is no continuation, so
        // skip stays 2 and 41 is decoded next as "A".
        skip = k + 1;
    }
    // Refuses what the lead byte alone cannot rule out: overlong forms such as E0 80 80,
    // surrogates such as ED A0 80, and values above U+10FFFF such as F4 90 80 80. Here skip covers
    // the whole sequence.
    if (value < minimum || !IsScalarValue(value))
        return 0;
    c = value;
    return length;
}
} // namespace

void AppendUtf16(std::string& out, char32_t c, bool bigEndian) {
    if (!IsScalarValue(c))
        c = Replacement;
    if (c < 0x10000) {
        AppendUnit(out, static_cast<char16_t>(c), bigEndian);
    } else {
        // The 20 bits left after the subtraction are split into two halves: U+1F600 gives F600,
        // written as D83D DE00.
        const char32_t v = c - 0x10000;
        AppendUnit(out, static_cast<char16_t>(0xD800 | (v >> 10)), bigEndian);
        AppendUnit(out, static_cast<char16_t>(0xDC00 | (v & 0x3FF)), bigEndian);
    }
}

std::string ToUtf8(std::wstring_view text) {
    std::string out;
    EncodeUtf8(out, text);
    return out;
}

void EncodeUtf8(std::string& out, std::wstring_view text) {
    // A lower bound that fits ASCII text; other characters make the string grow further.
    out.reserve(out.size() + text.size());
    for (const wchar_t w : text) {
        const auto c = static_cast<char32_t>(w);
        AppendUtf8(out, IsScalarValue(c) ? c : Replacement);
    }
}

void EncodeUtf16(std::string& out, std::wstring_view text, bool bigEndian) {
    out.reserve(out.size() + text.size() * 2);
    for (const wchar_t w : text)
        AppendUtf16(out, static_cast<char32_t>(w), bigEndian);
}

namespace {

// UTF-8 to wide; at an ill-formed sequence `broken(at, skip, out)` appends what stands for it
// and returns how many bytes it takes (0 stops the decoding: false).
template <typename Broken>
bool DecodeUtf8With(std::string_view bytes, std::wstring& out, Broken broken) {
    out.reserve(out.size() + bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        char32_t c;
        std::size_t skip;
        const std::size_t length = DecodeOne(bytes, i, c, skip);
        // c is set only when length is not 0, so this branch must not read it.
        if (length == 0) {
            const std::size_t taken = broken(i, skip, out);
            if (taken == 0)
                return false;
            i += taken;
        } else {
            out += static_cast<wchar_t>(c);
            i += length;
        }
    }
    return true;
}

} // namespace

// Stops at the first ill-formed sequence and returns false; out then still holds the text decoded
// before it.
bool DecodeUtf8Strict(std::string_view bytes, std::wstring& out) {
    return DecodeUtf8With(bytes, out, [](std::size_t, std::size_t, std::wstring&) { return std::size_t{0}; });
}

// Writes one replacement character for each skipped stretch, so E3 81 41 becomes a replacement and
// "A".
void DecodeUtf8Lenient(std::string_view bytes, std::wstring& out) {
    DecodeUtf8With(bytes, out, [](std::size_t, std::size_t skip, std::wstring& text) {
        text += static_cast<wchar_t>(Replacement);
        return skip;
    });
}

void DecodeUtf8Escaping(std::string_view bytes, std::wstring& out) {
    // One byte at a time, so that every byte of a broken sequence comes back.
    DecodeUtf8With(bytes, out, [bytes](std::size_t at, std::size_t, std::wstring& text) {
        text += static_cast<wchar_t>(EscapedByteBase + static_cast<unsigned char>(bytes[at]));
        return std::size_t{1};
    });
}

void DecodeUtf16(const std::u16string& units, std::wstring& out) {
    out.reserve(out.size() + units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char16_t u = units[i];
        // Joins a high surrogate with the low one after it: D83D DE00 gives 10000 + F400 + 200 =
        // 1F600 in hex. The bounds test comes before units[i + 1] is read.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            const char32_t c =
                0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (static_cast<char32_t>(units[i + 1]) - 0xDC00);
            out += static_cast<wchar_t>(c);
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            out += static_cast<wchar_t>(Replacement);
        } else {
            out += static_cast<wchar_t>(u);
        }
    }
}

} // namespace orb::unicode

namespace orb {

std::string WideToNarrow(std::wstring_view text) {
    std::string out;
    out.reserve(text.size());
    for (const wchar_t w : text) {
        const auto c = static_cast<char32_t>(w);
        // Tested before the scalar check, so an escape character becomes its single original byte
        // and is not encoded as UTF-8.
        if (unicode::IsEscapedByte(c)) {
            out += static_cast<char>(c - unicode::EscapedByteBase);
        } else if (unicode::IsScalarValue(c)) {
            unicode::AppendUtf8(out, c);
        } else {
            // One character that cannot be encoded discards the whole result, so an empty return
            // can mean failure as well as empty input.
            return {};
        }
    }
    return out;
}

std::wstring NarrowToWide(std::string_view text) {
    std::wstring out;
    unicode::DecodeUtf8Escaping(text, out);
    return out;
}

std::wstring Latin1ToWide(std::string_view text) {
    std::wstring out;
    out.reserve(text.size());
    // Latin-1 bytes equal the first 256 code points. The step through unsigned char keeps E9 as
    // U+00E9 where char is signed, instead of a negative value.
    for (const char c : text)
        out += static_cast<wchar_t>(static_cast<unsigned char>(c));
    return out;
}

} // namespace orb
