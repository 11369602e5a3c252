/*
 * Reads the local clock into a DateTime, works out weekdays and writes dates by a pattern. Now
 * splits the system time into seconds and milliseconds and passes them to LocalDateTime, which
 * fills the calendar fields. format cuts its pattern into runs of one repeated letter and hands
 * each to EmitRun, while other characters and quoted text are copied. The stream operator is
 * format with a fixed pattern.
 */
#include <chrono>
#include <ctime>
#include <ostream>

#include "Orbel/Text.hpp"
#include "Text/LocalTime.hpp"

namespace orb {

namespace {

constexpr const wchar_t* MonthNames[12] = {L"January", L"February", L"March",     L"April",   L"May",      L"June",
                                           L"July",    L"August",   L"September", L"October", L"November", L"December"};
// Index 7 is what dayOfWeek returns when it gets no weekday, so the lookup stays inside the table
// and writes "null".
constexpr const wchar_t* DayNames[8] = {L"Sunday",   L"Monday", L"Tuesday",  L"Wednesday",
                                        L"Thursday", L"Friday", L"Saturday", L"null"};
constexpr const wchar_t* ShortJapaneseDayNames[8] = {L"日", L"月", L"火", L"水", L"木", L"金", L"土", L"null"};

// Decimal, "-" for negatives, "0" put in front of the whole text up to the width.
std::wstring Number(std::int64_t value, std::size_t width = 0) {
    return String::paddedLeft(std::to_wstring(value), width, L'0');
}

// Month tokens for months outside 1..12 write nothing.
std::wstring_view MonthName(std::int32_t month) {
    return (month >= 1 && month <= 12) ? std::wstring_view(MonthNames[month - 1]) : std::wstring_view();
}

// Only ASCII letters can form tokens, so characters such as 年 in a pattern are copied as they are.
bool IsAsciiLetter(wchar_t c) { return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z'); }

// Appends the text for one run of the same letter, which must not be empty because front() is
// read. The letter picks the field and the length its form: for March, M gives 3, MM 03, MMM Mar
// and MMMM March. A length with no branch, such as a single m or s, writes nothing.
void EmitRun(const DateTime& t, std::wstring_view run, std::wstring& out) {
    const wchar_t letter = run.front();
    const std::size_t length = run.size();
    const std::int32_t dow = t.dayOfWeek();
    switch (letter) {
    case L'y':
        if (length == 4)
            out += Number(t.year, 4);
        else if (length == 2)
            out += Number(t.year % 100, 2);
        else if (length == 1)
            out += Number(t.year);
        break;
    case L'M':
        if (length == 4)
            out += MonthName(t.month);
        else if (length == 3)
            out += MonthName(t.month).substr(0, 3);
        else if (length == 2)
            out += Number(t.month, 2);
        else if (length == 1)
            out += Number(t.month);
        break;
    case L'd':
        if (length == 2)
            out += Number(t.day, 2);
        else if (length == 1)
            out += Number(t.day);
        break;
    case L'E':
        if (length == 4)
            out += DayNames[dow];
        else if (length == 3)
            out += std::wstring_view(DayNames[dow]).substr(0, 3);
        else if (length == 1)
            out += ShortJapaneseDayNames[dow];
        break;
    case L'a':
        if (length == 1)
            out += (t.hour <= 11) ? L"AM" : L"PM";
        break;
    case L'H':
        if (length == 2)
            out += Number(t.hour, 2);
        else if (length == 1)
            out += Number(t.hour);
        break;
    case L'h':
        // The remainder runs from 0 to 11, so hours 0 and 12 both show as 0, and 15 as 3.
        if (length == 2)
            out += Number(t.hour % 12, 2);
        else if (length == 1)
            out += Number(t.hour % 12);
        break;
    case L'm':
        if (length == 2)
            out += Number(t.minute, 2);
        break;
    case L's':
        if (length == 2)
            out += Number(t.second, 2);
        break;
    case L'S':
        // Fewer digits cut the value without rounding: 987 gives 987, 98 or 9.
        if (length == 3)
            out += Number(t.millisecond, 3);
        else if (length == 2)
            out += Number(t.millisecond / 10, 2);
        else if (length == 1)
            out += Number(t.millisecond / 100);
        break;
    default: break; // not a token: nothing
    }
}

} // namespace

DateTime DateTime::Now() {
    const auto now = std::chrono::system_clock::now();
    const auto sinceEpoch = now.time_since_epoch();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count() % 1000;
    // When the local time cannot be worked out, the result is a default DateTime.
    return LocalDateTime(seconds, static_cast<std::int32_t>(ms < 0 ? ms + 1000 : ms)).value_or(DateTime{});
}

std::optional<DateTime> LocalDateTime(std::time_t seconds, std::int32_t millisecond) {
    std::tm local{};
    // localtime_r fills the caller's own struct, so threads do not share a static buffer as they
    // would with localtime.
    if (::localtime_r(&seconds, &local) == nullptr)
        return std::nullopt;
    DateTime t;
    // The C struct counts years from 1900 and months from 0, while DateTime holds the year itself
    // and months 1 to 12.
    t.year = local.tm_year + 1900;
    t.month = local.tm_mon + 1;
    t.day = local.tm_mday;
    t.hour = local.tm_hour;
    t.minute = local.tm_min;
    t.second = local.tm_sec;
    t.millisecond = millisecond;
    return t;
}

std::int32_t DateTime::dayOfWeek() const {
    std::int64_t y = year;
    std::int64_t m = month;
    // January and February count as months 13 and 14 of the year before, which puts the leap day
    // at the end of the counted year.
    if (m == 1 || m == 2) {
        m += 12;
        y -= 1;
    }
    // Sunday is 0. For 2024-01-01, y is 2023 and m is 13, so the sum is 2023 + 505 - 20 + 5 + 35 +
    // 1 = 2549, and the remainder 1 is Monday.
    const std::int64_t w = (y + y / 4 - y / 100 + y / 400 + (13 * m + 8) / 5 + day) % 7;
    return w < 0 ? 7 : static_cast<std::int32_t>(w);
}

std::wstring DateTime::format(std::wstring_view pattern) const {
    std::wstring out;
    std::wstring run;
    wchar_t previous = 0;
    bool quoted = false;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const wchar_t c = pattern[i];
        if (IsAsciiLetter(c) && !quoted) {
            // A different letter ends the run, so "HHmm" becomes two tokens. While run is not
            // empty, previous is its letter, because any other character flushes it.
            if (!run.empty() && c != previous) {
                EmitRun(*this, run, out);
                run.clear();
            }
            run += c;
        } else if (IsAsciiLetter(c)) {
            out += c;
        } else {
            if (!run.empty()) {
                EmitRun(*this, run, out);
                run.clear();
            }
            if (c == L'\'') {
                // Two quotes in a row write one quote, inside or outside quoted text, and leave
                // the quoted state alone; a single quote toggles it and is not written.
                if (i + 1 < pattern.size() && pattern[i + 1] == L'\'') {
                    out += L'\'';
                    ++i;
                } else {
                    quoted = !quoted;
                }
            } else {
                out += c;
            }
        }
        previous = c;
    }
    // A pattern may end in a token, whose run no later character has flushed.
    if (!run.empty())
        EmitRun(*this, run, out);
    return out;
}

std::wostream& operator<<(std::wostream& stream, const DateTime& dateTime) {
    return stream << dateTime.format(L"yyyy/M/d HH:mm:ss");
}

} // namespace orb
