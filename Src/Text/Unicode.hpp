#pragma once

// Encoders and decoders between wide text (UTF-32 here) and UTF-8 / UTF-16 bytes.

#include <cstdint>
#include <string>
#include <string_view>

namespace orb::unicode {

inline constexpr char32_t Replacement = 0xFFFD;

inline bool IsScalarValue(char32_t c) { return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF); }

// Bytes that are not UTF-8 (in file names) are carried in wide text as U+DC80..U+DCFF, code
// points no valid text holds: the byte b as U+DC00 + b. Bytes below 0x80 are always ASCII.
inline constexpr char32_t EscapedByteBase = 0xDC00;
inline bool IsEscapedByte(char32_t c) { return c >= 0xDC80 && c <= 0xDCFF; }

// Appends the UTF-8 bytes of a scalar value.
void AppendUtf8(std::string& out, char32_t c);

// Appends the UTF-16 code units of a character as bytes (a pair of surrogates outside the BMP).
void AppendUtf16(std::string& out, char32_t c, bool bigEndian);

// Wide text to UTF-8 / UTF-16 bytes; values that are no scalar value become U+FFFD.
void EncodeUtf8(std::string& out, std::wstring_view text);
void EncodeUtf16(std::string& out, std::wstring_view text, bool bigEndian);
// The same UTF-8 as a new string.
std::string ToUtf8(std::wstring_view text);

// UTF-8 to wide. Strict: false at the first ill-formed sequence. Lenient: each ill-formed
// sequence becomes U+FFFD.
bool DecodeUtf8Strict(std::string_view bytes, std::wstring& out);
void DecodeUtf8Lenient(std::string_view bytes, std::wstring& out);
// UTF-8 to wide, each byte of an ill-formed sequence carried as an escaped byte (reversible).
void DecodeUtf8Escaping(std::string_view bytes, std::wstring& out);

// UTF-16 code units to wide: surrogate pairs join, lone surrogates become U+FFFD.
void DecodeUtf16(const std::u16string& units, std::wstring& out);

} // namespace orb::unicode
