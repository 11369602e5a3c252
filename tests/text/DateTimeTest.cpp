/*
 * Checks how DateTime formats itself by a pattern, finds its day of the week, reads the clock,
 * streams and compares. The pattern cases are rows of one table run through a single parameterized
 * test. Days of the week are compared with known dates and with the std::chrono calendar, both
 * counting from Sunday as 0.
 */
#include <chrono>
#include <sstream>

#include <gtest/gtest.h>

#include "Orbel/Text.hpp"

using orb::DateTime;

namespace {

// The values are year, month, day, hour, minute, second and millisecond. Single digits show
// whether a pattern pads with zeros.
const DateTime MayFirst{2014, 5, 1, 9, 5, 3, 7};

struct PatternCase {
    DateTime time;
    const wchar_t* pattern;
    const wchar_t* expected;
};

// GoogleTest finds this overload by argument-dependent lookup and names a failing case by its
// pattern instead of dumping the bytes of the struct.
void PrintTo(const PatternCase& c, std::ostream* out) { *out << orb::WideToNarrow(c.pattern); }

class DateTimePattern : public ::testing::TestWithParam<PatternCase> {};

TEST_P(DateTimePattern, FormatsAsExpected) {
    const PatternCase& c = GetParam();
    EXPECT_EQ(c.time.format(c.pattern), c.expected) << "pattern: " << orb::WideToNarrow(c.pattern);
}

// The 12-hour clock runs from 0 to 11, so half past noon is 00:30 PM. A run of letters with no
// meaning yields nothing while the text around it stays: "MMMMM ddd x m s" leaves just its four
// spaces. S and SS take the leading digits of the three-digit millisecond, so 987 gives 9 and 98,
// and 7 gives 0 and 00.
INSTANTIATE_TEST_SUITE_P(
    Tokens, DateTimePattern,
    ::testing::Values(PatternCase{MayFirst, L"yyyy/M/d HH:mm:ss", L"2014/5/1 09:05:03"},
                      PatternCase{MayFirst, L"yyyyMMdd-HHmmss-SSS", L"20140501-090503-007"},
                      PatternCase{MayFirst, L"EEEE, MMMM d", L"Thursday, May 1"},
                      PatternCase{MayFirst, L"EEE MMM", L"Thu May"}, PatternCase{MayFirst, L"E", L"木"},
                      PatternCase{DateTime{2014, 5, 1, 12, 30, 0, 0}, L"hh:mm a", L"00:30 PM"},
                      PatternCase{DateTime{2014, 5, 1, 0, 30, 0, 0}, L"hh:mm a", L"00:30 AM"},
                      PatternCase{DateTime{2014, 5, 1, 23, 30, 0, 0}, L"h a", L"11 PM"},
                      PatternCase{DateTime{2014, 5, 1, 11, 0, 0, 0}, L"a", L"AM"},
                      PatternCase{MayFirst, L"'at' HH", L"at 09"}, PatternCase{MayFirst, L"''HH''", L"'09'"},
                      PatternCase{MayFirst, L"'it''s' H", L"it's 9"}, // two apostrophes inside quotes
                      PatternCase{MayFirst, L"yyy", L""}, PatternCase{MayFirst, L"yyyyy", L""},
                      PatternCase{MayFirst, L"MMMMM ddd x m s", L"    "}, PatternCase{MayFirst, L"S", L"0"},
                      PatternCase{MayFirst, L"SS", L"00"}, PatternCase{MayFirst, L"SSS", L"007"},
                      PatternCase{DateTime{2014, 5, 1, 9, 5, 3, 987}, L"S SS SSS", L"9 98 987"},
                      PatternCase{DateTime{5, 5, 1, 9, 5, 3, 7}, L"yyyy yy y", L"0005 05 5"},
                      PatternCase{DateTime{-5, 5, 1, 0, 0, 0, 0}, L"yyyy",
                                  L"00-5"}, // the fill goes in front of the sign
                      PatternCase{DateTime{2014, 12, 25, 0, 0, 0, 0}, L"MMMM MMM MM M", L"December Dec 12 12"},
                      PatternCase{DateTime{2014, 13, 1, 0, 0, 0, 0}, L"[MMMM][MMM]", L"[][]"}, // month outside 1..12
                      PatternCase{DateTime{2014, 0, 1, 0, 0, 0, 0}, L"[MMMM]", L"[]"},
                      PatternCase{MayFirst, L"yyyyMM", L"201405"}, // runs of different letters meet
                      PatternCase{MayFirst, L"d日", L"1日"}, PatternCase{MayFirst, L"", L""}));

TEST(DateTime, DayOfWeekOfKnownDates) {
    EXPECT_EQ((DateTime{2000, 1, 1, 0, 0, 0, 0}.dayOfWeek()), 6);
    EXPECT_EQ(MayFirst.dayOfWeek(), 4);
    EXPECT_EQ((DateTime{2014, 2, 28, 0, 0, 0, 0}.dayOfWeek()), 5);
}

// The calendar of the standard library is the independent reference.
TEST(DateTime, DayOfWeekMatchesTheStandardCalendar) {
    using namespace std::chrono;
    // A step of 7 years meets both leap and common years, and 57 steps from 1601 land on 2000, a
    // century year that is a leap year.
    for (int y = 1601; y <= 2400; y += 7) {
        for (unsigned m = 1; m <= 12; ++m) {
            // These days exist in every month, so the date handed to the standard calendar is
            // always valid.
            for (unsigned d : {1u, 13u, 28u}) {
                const year_month_day date{year{y}, month{m}, day{d}};
                const weekday expected{sys_days{date}};
                const DateTime t{y, static_cast<int>(m), static_cast<int>(d), 0, 0, 0, 0};
                ASSERT_EQ(static_cast<unsigned>(t.dayOfWeek()), expected.c_encoding()) << y << '-' << m << '-' << d;
            }
        }
    }
}

TEST(DateTime, NegativeRemainderGivesTheNullDayName) {
    // This early year yields 7, one past Saturday, and the day names for that value spell "null",
    // cut to three letters by EEE.
    const DateTime t{-100, 3, 1, 0, 0, 0, 0};
    ASSERT_EQ(t.dayOfWeek(), 7);
    EXPECT_EQ(t.format(L"EEEE EEE E"), L"null nul null");
}

TEST(DateTime, NowIsAPlausibleLocalTime) {
    const DateTime now = DateTime::Now();
    EXPECT_GE(now.year, 2020);
    EXPECT_GE(now.month, 1);
    EXPECT_LE(now.month, 12);
    EXPECT_GE(now.day, 1);
    EXPECT_LE(now.day, 31);
    EXPECT_GE(now.hour, 0);
    EXPECT_LE(now.hour, 23);
    EXPECT_GE(now.millisecond, 0);
    EXPECT_LE(now.millisecond, 999);
}

TEST(DateTime, StreamsWithTheLogPattern) {
    std::wostringstream stream;
    // No pattern is given here; the result equals that of "yyyy/M/d HH:mm:ss", without the
    // milliseconds.
    stream << MayFirst;
    EXPECT_EQ(stream.str(), L"2014/5/1 09:05:03");
}

TEST(DateTime, EqualityComparesAllFields) {
    DateTime other = MayFirst;
    EXPECT_EQ(other, MayFirst);
    // Only the last field differs, so a comparison that stopped at the seconds would miss it.
    other.millisecond = 8;
    EXPECT_NE(other, MayFirst);
}

} // namespace
