/*
 * Checks the conversions between narrow UTF-8 strings and wide strings in both directions. Fixed
 * examples settle the well-formed cases, Python's decoder serves as reference for ill-formed
 * bytes, and pseudo-random strings check that narrowing undoes widening. The expected values need
 * a wchar_t that holds a whole code point, and the comparison with Python needs an interpreter at
 * /usr/bin/python3.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <vector>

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
    // The highest code point must survive, and so must U+FFFD, which is an ordinary character here
    // and not a sign of a failed conversion.
    EXPECT_EQ(NarrowToWide(WideToNarrow(L"\U0010FFFF\uFFFD")), L"\U0010FFFF\uFFFD");
}

// Code points as Python's "surrogateescape" decoding gives them: an independent reference.
std::vector<std::uint32_t> PythonCodePoints(const std::string& bytes) {
    // Hex digits let zero bytes, quotes and ill-formed bytes pass through the shell's command line
    // unchanged.
    std::string hex;
    for (const unsigned char b : bytes) {
        static const char digits[] = "0123456789abcdef";
        hex += digits[b >> 4];
        hex += digits[b & 15];
    }
    const std::string command = "/usr/bin/python3 -c \"import sys; print(' '.join(str(ord(c)) for c in "
                                "bytes.fromhex(sys.argv[1]).decode('utf-8', 'surrogateescape')))\" '" +
        hex + "'";
    std::vector<std::uint32_t> points;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        unsigned long value;
        // If Python fails, the list stays short or empty and the comparison fails, since no case
        // is an empty string.
        while (std::fscanf(pipe, "%lu", &value) == 1)
            points.push_back(static_cast<std::uint32_t>(value));
        ::pclose(pipe);
    }
    return points;
}

std::vector<std::uint32_t> CodePoints(const std::wstring& text) { return {text.begin(), text.end()}; }

TEST(Conversion, BytesThatAreNoUtf8AreCarriedLikePythonsSurrogateEscape) {
    const std::string cases[] = {
        "\xC3",
        "\xC0\x80",
        "\xED\xA0\x80",
        "\xF4\x90\x80\x80",
        "ok\xFF",
        "\x80",
        "caf\xE9", // Latin-1
        "\x83\x65\x83\x58\x83\x67", // Shift_JIS
        "\xE3\x81", // a sequence cut short
        "\xE3\x81\x82\xE3", // valid, then cut
        "\xED\xB2\x80", // the UTF-8 form of an escape is itself escaped
    };
    for (const std::string& bytes : cases) {
        const std::wstring wide = NarrowToWide(bytes);
        EXPECT_EQ(CodePoints(wide), PythonCodePoints(bytes)) << ::testing::PrintToString(bytes);
        EXPECT_EQ(WideToNarrow(wide), bytes) << ::testing::PrintToString(bytes);
    }
    // A byte that is no UTF-8 becomes 0xDC00 plus its value: 0xE9 gives 0xDCE9.
    EXPECT_EQ(NarrowToWide("caf\xE9"), L"caf\xDCE9");
}

TEST(Conversion, EveryByteStringRoundTrips) {
    // The fixed seed makes a failure repeatable; 2024 % 12 gives a first string of 8 bytes.
    std::uint32_t state = 2024;
    for (int n = 0; n < 20000; ++n) {
        std::string bytes;
        const int length = static_cast<int>(state % 12);
        for (int i = 0; i < length; ++i) {
            state = state * 1664525u + 1013904223u;
            // Mostly bytes of multi-byte sequences, where the ill-formed cases are.
            bytes += static_cast<char>((state >> 24) % 3 == 0 ? (state >> 16) & 0x7F : 0x80 | ((state >> 16) & 0x7F));
        }
        // This extra step moves the state on even when the length was 0; without it, the loop
        // would test the empty string from then on.
        state = state * 1664525u + 1013904223u;
        ASSERT_EQ(WideToNarrow(NarrowToWide(bytes)), bytes) << ::testing::PrintToString(bytes);
    }
}

TEST(Conversion, OtherValuesThatAreNoScalarValueCannotBeNarrowed) {
    // The surrogates 0xDC80 to 0xDCFF stand for escaped bytes, so 0xDC7F and 0xDD00 lie just
    // outside that range. 0x110000 is one past the last code point.
    for (const std::uint32_t value : {0xD800u, 0xDBFFu, 0xDC00u, 0xDC7Fu, 0xDD00u, 0xDFFFu, 0x110000u}) {
        EXPECT_EQ(WideToNarrow(std::wstring(1, static_cast<wchar_t>(value))), "") << std::hex << value;
    }
}

TEST(Conversion, Latin1MapsEachByte) {
    EXPECT_EQ(Latin1ToWide("a\xE9\xFF"), L"a\u00E9\u00FF");
    // The explicit length 2 keeps the leading zero character, which would otherwise end the
    // string.
    EXPECT_EQ(Latin1ToWide(std::string("\0x", 2)), std::wstring(L"\0x", 2));
}

} // namespace
