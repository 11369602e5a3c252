/*
 * Turns values into text appended to the formatter's m_text, and sizes in bytes into a short
 * number with a binary unit. Each put overload appends and never clears, so successive calls build
 * one string. FormatDataSize goes through Format, picking the decimal places from the size of the
 * scaled value.
 */
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "Orbel/Text.hpp"

namespace orb {

void Formatter::put(std::int64_t value) { m_text += std::to_wstring(value); }

void Formatter::put(std::uint64_t value) { m_text += std::to_wstring(value); }

void Formatter::put(bool value) { m_text += value ? L"true" : L"false"; }

void Formatter::put(wchar_t value) { m_text += value; }

void Formatter::put(std::wstring_view value) { m_text += value; }

// Bytes that are not valid UTF-8 are kept as escape characters, not dropped, by NarrowToWide.
void Formatter::put(std::string_view utf8) { m_text += NarrowToWide(utf8); }

void Formatter::put(double value) {
    if (!std::isfinite(value)) {
        // Not a number or infinite: the run-time's own text with a sign.
        if (std::isnan(value))
            m_text += L"nan";
        else
            m_text += value < 0 ? L"-inf" : L"inf";
        return;
    }
    // The clamp keeps the longest result at 610 characters, so to_chars cannot run out of buffer.
    const int places = std::clamp(m_decimalPlaces, 0, 300);
    // Up to 309 integer digits, the point and 300 decimals.
    char buffer[700];
    const auto result =
        std::to_chars(buffer, buffer + sizeof(buffer), std::fabs(value), std::chars_format::fixed, places);
    std::string text(buffer, result.ptr);
    // Without decimals there is no point, and the loop below would trim 120 to 12; the added point
    // stops it and is then removed.
    if (places == 0)
        text += '.';
    while (!text.empty() && text.back() == '0')
        text.pop_back();
    if (!text.empty() && text.back() == '.')
        text.pop_back();
    // The sign is decided after rounding: -0.001 at two places is "0", not "-0".
    if (value < 0 && text != "0")
        m_text += L'-';
    m_text.append(text.begin(), text.end());
}

std::wstring FormatDataSize(std::int64_t bytes) {
    static constexpr const wchar_t* Units[] = {L"B", L"KiB", L"MiB", L"GiB", L"TiB", L"PiB", L"EiB", L"ZiB", L"YiB"};
    double x = static_cast<double>(bytes);
    for (const wchar_t* unit : Units) {
        // About three digits are kept: 1536 becomes 1.5 and takes KiB. Negative sizes stop here at
        // once, in bytes.
        if (x < 10)
            return Format(DecimalPlace(2), x, unit);
        if (x < 100)
            return Format(DecimalPlace(1), x, unit);
        if (x < 1024)
            return Format(DecimalPlace(0), x, unit);
        x = x * (1.0 / 1024);
    }
    return L"??B";
}

} // namespace orb
