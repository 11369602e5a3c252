#pragma once

/// \file
/// Text building blocks: the local date and time with its pattern formatter, the value
/// formatter behind every log message, byte-size texts, a few wide-string operations and the
/// conversions between wide strings and the narrow (UTF-8) encoding.
///
/// Wide strings are UTF-32 on this platform; characters outside the BMP are single elements.
/// Everything here works without the engine running.

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace orb {

// ---------------------------------------------------------------------------------------------
// Date and time
// ---------------------------------------------------------------------------------------------

/// A local date and time. Two values are equal when all seven fields are equal.
struct DateTime {
    std::int32_t year = 0; ///< The year, as 2024.
    std::int32_t month = 0; ///< 1..12
    std::int32_t day = 0; ///< 1..31
    std::int32_t hour = 0; ///< 0..23
    std::int32_t minute = 0; ///< 0..59
    std::int32_t second = 0; ///< 0..59 (60 in a leap second)
    std::int32_t millisecond = 0; ///< 0..999

    /// The current local date and time of the system clock (all zero when the clock cannot be
    /// read as a local time).
    static DateTime Now();

    /// Formats by pattern: runs of one repeated letter are tokens (yyyy yy y MMMM MMM MM M dd d
    /// EEEE EEE E a HH H hh h mm ss S SS SSS); any other run of letters writes nothing; text
    /// between apostrophes is copied as it is; two apostrophes write one.
    std::wstring format(std::wstring_view pattern) const;

    /// 0 for Sunday to 6 for Saturday (7 when the date gives a negative remainder).
    std::int32_t dayOfWeek() const;

    /// Equal when all seven fields are.
    friend bool operator==(const DateTime&, const DateTime&) = default;
};

/// Writes format(L"yyyy/M/d HH:mm:ss").
std::wostream& operator<<(std::wostream& stream, const DateTime& dateTime);

// ---------------------------------------------------------------------------------------------
// Conversions between wide and narrow text. The narrow encoding is UTF-8.
// ---------------------------------------------------------------------------------------------

/// Wide to UTF-8; an empty string when the text holds any other value that is no Unicode scalar
/// value (a surrogate outside U+DC80..U+DCFF, a value past U+10FFFF).
///
/// A character U+DC80..U+DCFF becomes the single byte it stands for (see NarrowToWide), so a
/// path read from the file system round-trips to the same bytes.
std::string WideToNarrow(std::wstring_view text);
/// UTF-8 to wide, never failing: each byte that is not part of valid UTF-8 (file names from
/// older disks and archives) becomes the code point U+DC00 + its value (U+DC80..U+DCFF, which no
/// valid text holds), and WideToNarrow gives the byte back. Text shown to the user shows U+FFFD
/// for them.
std::wstring NarrowToWide(std::string_view text);
/// Each byte becomes the character of the same value.
std::wstring Latin1ToWide(std::string_view text);

// ---------------------------------------------------------------------------------------------
// Value formatting
// ---------------------------------------------------------------------------------------------

/// Among the values given to Format: the number of decimal places for the real numbers after it.
struct DecimalPlace {
    std::int32_t value = 5; ///< Decimal places, 0..300 (others are held to that range).
    /// `places` decimal places.
    constexpr explicit DecimalPlace(std::int32_t places) : value(places) {}
};

/// Builds a wide string from values: integers in decimal, reals in fixed point with trailing
/// zeros removed, booleans as true/false, characters and strings as they are.
class Formatter {
public:
    /// Appends a signed integer in decimal.
    void put(std::int64_t value);
    /// Appends an unsigned integer in decimal.
    void put(std::uint64_t value);
    /// Appends a real in fixed point, rounded to the current decimal places, trailing zeros
    /// removed ("nan", "inf" and "-inf" for those values).
    void put(double value);
    /// Appends "true" or "false".
    void put(bool value);
    /// Appends the character.
    void put(wchar_t value);
    /// Appends the text.
    void put(std::wstring_view value);
    /// Appends narrow text, read as UTF-8 by NarrowToWide.
    void put(std::string_view utf8);
    /// Sets the decimal places of the reals appended after it (5 at the start).
    void put(DecimalPlace places) { m_decimalPlaces = places.value; }

    /// The text built so far.
    const std::wstring& text() const& { return m_text; }
    /// The text built, moved out.
    std::wstring text() && { return std::move(m_text); }

private:
    std::wstring m_text;
    std::int32_t m_decimalPlaces = 5;
};

namespace detail {
template <class T>
void FormatOne(Formatter& formatter, const T& value) {
    using U = std::remove_cv_t<std::remove_reference_t<T>>;
    if constexpr (std::is_same_v<U, bool>) {
        formatter.put(value);
    } else if constexpr (std::is_same_v<U, wchar_t>) {
        formatter.put(value);
    } else if constexpr (std::is_same_v<U, char>) {
        static_assert(!std::is_same_v<U, char>, "Format takes wide characters; use L'x'");
    } else if constexpr (std::is_enum_v<U>) {
        formatter.put(static_cast<std::int64_t>(value));
    } else if constexpr (std::is_integral_v<U> && std::is_signed_v<U>) {
        formatter.put(static_cast<std::int64_t>(value));
    } else if constexpr (std::is_integral_v<U>) {
        formatter.put(static_cast<std::uint64_t>(value));
    } else if constexpr (std::is_floating_point_v<U>) {
        formatter.put(static_cast<double>(value));
    } else if constexpr (std::is_same_v<U, DecimalPlace>) {
        formatter.put(value);
    } else if constexpr (std::is_pointer_v<U> && std::is_convertible_v<const T&, std::wstring_view>) {
        if (value)
            formatter.put(std::wstring_view(value)); // a null pointer writes nothing
    } else if constexpr (std::is_convertible_v<const T&, std::wstring_view>) {
        formatter.put(std::wstring_view(value));
    } else if constexpr (std::is_pointer_v<U> && std::is_convertible_v<const T&, std::string_view>) {
        if (value)
            formatter.put(std::string_view(value));
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        formatter.put(std::string_view(value));
    } else {
        static_assert(sizeof(T) == 0, "Format cannot write this type");
    }
}
} // namespace detail

/// Each value appended in order; DecimalPlace(n) sets the places of the reals after it (5 at
/// the start).
///
/// Takes integers, enumerations (as their number), reals, bool, wchar_t, wide and narrow
/// (UTF-8) strings and string pointers (a null pointer writes nothing), and DecimalPlace.
/// A plain char does not compile: write L'x'.
template <class... Values>
std::wstring Format(const Values&... values) {
    Formatter formatter;
    (detail::FormatOne(formatter, values), ...);
    return std::move(formatter).text();
}

/// Byte count with a binary unit: 1536 gives 1.5KiB, 5000000 gives 4.77MiB, 0 gives 0B.
///
/// Two decimals below 10 of the unit, one below 100, none from 100 to 1023.
std::wstring FormatDataSize(std::int64_t bytes);

// ---------------------------------------------------------------------------------------------
// String operations
// ---------------------------------------------------------------------------------------------

/// A few operations on wide strings, each giving a new string.
namespace String {
/// The text lowercased; only "A"-"Z" are lowered.
std::wstring lowercased(std::wstring_view text);
/// The character put in front until the text is at least `length` long.
std::wstring paddedLeft(std::wstring_view text, std::size_t length, wchar_t character);
/// Every `from` character changed to `to`.
std::wstring replaced(std::wstring_view text, wchar_t from, wchar_t to);
/// Pieces between separators; empty text gives no pieces, a trailing separator an empty last one.
std::vector<std::wstring> split(std::wstring_view text, wchar_t separator);
/// True when the text begins with `prefix` (always for an empty prefix).
bool startsWith(std::wstring_view text, std::wstring_view prefix);
} // namespace String

/// HTML/XML escape of " & ' < > (everything else, line feeds included, unchanged).
std::wstring XMLEscape(std::wstring_view text);

} // namespace orb
