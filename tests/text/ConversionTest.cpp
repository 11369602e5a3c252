#include <gtest/gtest.h>

#include "Orbel/Text.hpp"

using orb::Latin1ToWide;
using orb::NarrowToWide;
using orb::WideToNarrow;

namespace {

TEST(Conversion, EmptyStringsStayEmpty) {
    EXPECT_EQ(WideToNarrow(L""), "");
    EXPECT_EQ(NarrowToWide(""), L"");
}

// Hand-encoded UTF-8 of characters with 1 to 4 bytes.
TEST(Conversion, Utf8BytesOfEachLength) {
    const std::wstring wide = L"A\u00E9\u65E5\U0001F600";
    const std::string narrow = "A\xC3\xA9\xE6\x97\xA5\xF0\x9F\x98\x80";
    EXPECT_EQ(WideToNarrow(wide), narrow);
    EXPECT_EQ(NarrowToWide(narrow), wide);
    EXPECT_EQ(NarrowToWide(WideToNarrow(L"\U0010FFFF\uFFFD")), L"\U0010FFFF\uFFFD");
}

TEST(Conversion, IllFormedInputGivesAnEmptyString) {
    for (const char* bad : {"\xC3", "\xC0\x80", "\xED\xA0\x80", "\xF4\x90\x80\x80", "ok\xFF", "\x80"}) {
        EXPECT_EQ(NarrowToWide(bad), L"") << "bytes: " << ::testing::PrintToString(std::string(bad));
    }
    EXPECT_EQ(WideToNarrow(std::wstring(1, static_cast<wchar_t>(0xD800))), "");
    EXPECT_EQ(WideToNarrow(std::wstring(1, static_cast<wchar_t>(0x110000))), "");
}

TEST(Conversion, Latin1MapsEachByte) {
    EXPECT_EQ(Latin1ToWide("a\xE9\xFF"), L"a\u00E9\u00FF");
    EXPECT_EQ(Latin1ToWide(std::string("\0x", 2)), std::wstring(L"\0x", 2));
}

} // namespace
