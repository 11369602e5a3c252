/*
 * Checks how Format joins its arguments into one wide string and how FormatDataSize writes a byte
 * count with a binary unit. Real numbers and sizes are tables run through parameterized tests,
 * while integers, text, infinities and the scope of DecimalPlace have tests of their own.
 */
#include <cmath>
#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

#include "Orbel/Text.hpp"

using orb::DecimalPlace;
using orb::Format;
using orb::FormatDataSize;

namespace {

TEST(Format, Integers) {
    EXPECT_EQ(Format(0), L"0");
    EXPECT_EQ(Format(-42), L"-42");
    EXPECT_EQ(Format(INT32_MIN), L"-2147483648");
    EXPECT_EQ(Format(UINT32_MAX), L"4294967295");
    EXPECT_EQ(Format(std::int64_t{-9000000000}), L"-9000000000");
    EXPECT_EQ(Format(std::size_t{123}), L"123");
}

struct RealCase {
    int places; // -1: the formatter's default
    double value;
    const wchar_t* expected;
};

void PrintTo(const RealCase& c, std::ostream* out) { *out << c.value << " places " << c.places; }

class FormatReal : public ::testing::TestWithParam<RealCase> {};

TEST_P(FormatReal, FollowsTheRealNumberRule) {
    const RealCase& c = GetParam();
    // A negative count in a row means that no DecimalPlace is passed at all, so the table cannot
    // test negative places; NegativePlacesCountAsNone does that.
    const std::wstring text = c.places < 0 ? Format(c.value) : Format(DecimalPlace(c.places), c.value);
    EXPECT_EQ(text, c.expected) << c.value << " with " << c.places;
}

INSTANTIATE_TEST_SUITE_P(
    Table, FormatReal,
    ::testing::Values(RealCase{-1, 1.5, L"1.5"}, RealCase{-1, 2.0, L"2"}, RealCase{-1, 3.14159265, L"3.14159"},
                      RealCase{1, 1234.56, L"1234.6"}, RealCase{0, 100.0, L"100"}, RealCase{0, 0.4, L"0"},
                      RealCase{0, 1000.0, L"1000"}, RealCase{-1, -0.000001, L"0"}, RealCase{-1, -0.0, L"0"},
                      RealCase{-1, -2.5, L"-2.5"}, RealCase{-1, 0.25, L"0.25"}, RealCase{-1, 10.0, L"10"},
                      RealCase{2, 4.768371582, L"4.77"}, RealCase{3, -0.0004, L"0"}, RealCase{3, -0.0005, L"-0.001"},
                      RealCase{-5, 2.5, L"2.5"}, // unused: -5 only selects the default
                      RealCase{400, 0.1, L"0.1000000000000000055511151231257827021181583404541015625"},
                      RealCase{0, 1e20, L"100000000000000000000"}));

// Zero places round to a whole number, so 2.75 becomes 3.
TEST(Format, NegativePlacesCountAsNone) { EXPECT_EQ(Format(DecimalPlace(-3), 2.75), L"3"); }

TEST(Format, DecimalPlaceAppliesToLaterRealsOnly) {
    // DecimalPlace writes nothing itself. The real before it keeps the default of five places, and
    // 7.0 after it still loses its zeros.
    EXPECT_EQ(Format(1.23456789, L' ', DecimalPlace(2), 1.23456789, L' ', 7.0), L"1.23457 1.23 7");
}

TEST(Format, HugeRealsAreWrittenInFull) {
    const std::wstring text = Format(std::numeric_limits<double>::max());
    // The largest double is about 1.797e308, which takes 309 digits without an exponent.
    EXPECT_EQ(text.size(), 309u);
    EXPECT_EQ(text.substr(0, 6), L"179769");
}

TEST(Format, NonFiniteRealsDoNotCrash) {
    EXPECT_EQ(Format(std::numeric_limits<double>::infinity()), L"inf");
    EXPECT_EQ(Format(-std::numeric_limits<double>::infinity()), L"-inf");
    EXPECT_EQ(Format(std::nan("")), L"nan");
}

TEST(Format, BooleansCharactersAndStrings) {
    const wchar_t array[] = L"array";
    const std::wstring path = L"C:/x.png";
    EXPECT_EQ(Format(true, L',', false), L"true,false");
    EXPECT_EQ(Format(L"BinaryReader \"", path, L"\" のオープンに失敗しました。"),
              L"BinaryReader \"C:/x.png\" のオープンに失敗しました。");
    EXPECT_EQ(Format(array, L'!', std::wstring_view(L"view")), L"array!view");
    // Narrow text is read as UTF-8: the last three bytes become one character.
    EXPECT_EQ(Format("utf-8 \xE6\x97\xA5"), L"utf-8 日");
    EXPECT_EQ(Format(), L"");
    // A null wide pointer adds nothing, just like an empty string.
    const wchar_t* none = nullptr;
    EXPECT_EQ(Format(L"[", none, L"]"), L"[]");
}

struct SizeCase {
    std::int64_t bytes;
    const wchar_t* expected;
};

void PrintTo(const SizeCase& c, std::ostream* out) { *out << c.bytes; }

class FormatDataSizeTable : public ::testing::TestWithParam<SizeCase> {};

TEST_P(FormatDataSizeTable, UsesTheBinaryUnit) { EXPECT_EQ(FormatDataSize(GetParam().bytes), GetParam().expected); }

// Fractions are cut to three significant digits: 5000000 / 1048576 is 4.768, written 4.77, while
// 123456789 gives 117.7, written 118. INT64_MAX is one byte short of 8 EiB and rounds up to it.
INSTANTIATE_TEST_SUITE_P(Table, FormatDataSizeTable,
                         ::testing::Values(SizeCase{0, L"0B"}, SizeCase{10, L"10B"}, SizeCase{1023, L"1023B"},
                                           SizeCase{1024, L"1KiB"}, SizeCase{1536, L"1.5KiB"},
                                           SizeCase{1048576, L"1MiB"}, SizeCase{5000000, L"4.77MiB"},
                                           SizeCase{123456789, L"118MiB"}, SizeCase{50000000, L"47.7MiB"},
                                           SizeCase{-5, L"-5B"}, SizeCase{INT64_MAX, L"8EiB"},
                                           SizeCase{1LL << 40, L"1TiB"}));

} // namespace
