/*
 * Checks the small helpers for wide strings, mostly at their edges: empty text, empty pieces, text
 * that is already long enough, and characters outside ASCII.
 */
#include <gtest/gtest.h>

#include "Orbel/Text.hpp"

namespace String = orb::String;
using Pieces = std::vector<std::wstring>;

namespace {

TEST(String, LowercasedChangesOnlyAsciiCapitals) {
    EXPECT_EQ(String::lowercased(L"PNG Ünïcode ÀZ az"), L"png Ünïcode Àz az");
}

TEST(String, PaddedLeft) {
    EXPECT_EQ(String::paddedLeft(L"7", 3, L'0'), L"007");
    // The width is a minimum, so longer text is not cut.
    EXPECT_EQ(String::paddedLeft(L"1234", 3, L'0'), L"1234");
    EXPECT_EQ(String::paddedLeft(L"", 2, L'*'), L"**");
}

TEST(String, Replaced) { EXPECT_EQ(String::replaced(L"a\\b\\c", L'\\', L'/'), L"a/b/c"); }

TEST(String, Split) {
    EXPECT_EQ(String::split(L"a,,b", L','), (Pieces{L"a", L"", L"b"}));
    // Empty text gives no piece at all; otherwise there is one piece more than there are
    // separators, so "," gives two empty ones.
    EXPECT_EQ(String::split(L"", L','), Pieces{});
    EXPECT_EQ(String::split(L"a,", L','), (Pieces{L"a", L""}));
    EXPECT_EQ(String::split(L",", L','), (Pieces{L"", L""}));
    EXPECT_EQ(String::split(L"abc", L','), (Pieces{L"abc"}));
}

TEST(String, StartsWith) {
    EXPECT_TRUE(String::startsWith(L"engine/fonts", L"engine"));
    EXPECT_TRUE(String::startsWith(L"engine", L""));
    EXPECT_FALSE(String::startsWith(L"eng", L"engine"));
    EXPECT_FALSE(String::startsWith(L"Engine", L"engine"));
}

TEST(XMLEscape, ReplacesTheFiveSpecialCharacters) {
    // The ampersands that the replacements bring in must not be escaped again, and the line break
    // stays as it is.
    EXPECT_EQ(orb::XMLEscape(L"<b>\"Tom & Jerry's\"</b>\nok"),
              L"&lt;b&gt;&quot;Tom &amp; Jerry&apos;s&quot;&lt;/b&gt;\nok");
    EXPECT_EQ(orb::XMLEscape(L"日本語"), L"日本語");
}

} // namespace
