/*
 * Writes small configuration files into a temporary folder, opens them with an INIReader and
 * checks what the lookups give back. openWith writes, opens and captures stderr in one step, so a
 * test can examine both the result and the log text. Lookups name a value as section, dot and key,
 * or by the bare key when it stands above the first section. Two parameterised fixtures build on
 * the shared one, for a table of typed values and a table of malformed texts.
 */
#include <gtest/gtest.h>

#include "Core/Config/INIReader.hpp"
#include "filesystem/TempFolder.hpp"

using orb::INIReader;
using orbtest::CommandOutput;
using orbtest::TempFolder;
using orbtest::WriteBytes;

namespace {

class INIFiles : public ::testing::Test {
protected:
    // Opens a file holding the given bytes; the log lines it caused go to `logged`.
    bool openWith(const std::string& bytes) {
        WriteBytes(file, bytes);
        ::testing::internal::CaptureStderr();
        const bool opened = reader.open(file);
        // Ends the capture begun above before any assertion can leave the test, so a later
        // openWith can start a new one.
        logged = ::testing::internal::GetCapturedStderr();
        return opened;
    }
    // The complete text expected on stderr. Tests compare it for equality, so a second log line or
    // a different path would fail too.
    std::string loadFailure() const {
        return orb::WideToNarrow(L"[fail]INIReader \"" + file + L"\" のロードに失敗しました。\n");
    }

    TempFolder folder;
    // Initialised from folder, so it has to stay declared after it.
    std::wstring file = folder / "config.ini";
    INIReader reader;
    std::string logged;
};

struct ValueCase {
    const char* value;
    bool boolean; // read with default false
    std::int32_t integer; // read with default 640
};

void PrintTo(const ValueCase& c, std::ostream* out) { *out << c.value; }

class TypedLookups : public INIFiles, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(TypedLookups, ReadTheValueOrTheDefault) {
    ASSERT_TRUE(openWith(std::string("[Window]\nkey = ") + GetParam().value + "\n"));
    EXPECT_EQ(reader.get(L"Window.key", false), GetParam().boolean);
    EXPECT_EQ(reader.get(L"Window.key", 640), GetParam().integer);
    EXPECT_EQ(reader.get(L"Window.key", L"default"), orb::NarrowToWide(GetParam().value));
}

// An integer is taken from an optional sign and the leading decimal digits: 800px gives 800, and
// 0x10 stops at the x and gives 0. Text with no such digits falls back to 640. The range is that
// of 32 bits, so 2147483647 is read and one more gives 640. The letter case of true does not
// matter, but 1 does not count as true.
INSTANTIATE_TEST_SUITE_P(
    Table, TypedLookups,
    ::testing::Values(ValueCase{"true", true, 640}, ValueCase{"TRUE", true, 640}, ValueCase{"True", true, 640},
                      ValueCase{"false", false, 640}, ValueCase{"yes", false, 640}, ValueCase{"1", false, 1},
                      ValueCase{"800px", false, 800}, ValueCase{"wide", false, 640}, ValueCase{"-12", false, -12},
                      ValueCase{"+7", false, 7}, ValueCase{"2147483647", false, 2147483647},
                      ValueCase{"-2147483648", false, INT32_MIN}, ValueCase{"2147483648", false, 640},
                      ValueCase{"99999999999999999999", false, 640}, ValueCase{"-", false, 640},
                      ValueCase{"0x10", false, 0}, ValueCase{"日本", false, 640}));

TEST_F(INIFiles, MissingKeysAndSectionsGiveDefaults) {
    ASSERT_TRUE(openWith("top = level\n[Window]\niWidth = 800\n"));
    EXPECT_EQ(reader.get(L"Window.iHeight", 480), 480);
    EXPECT_EQ(reader.get(L"Nothing.iWidth", 1), 1);
    EXPECT_EQ(reader.get(L"window.iWidth", 2), 2); // names compare with case
    EXPECT_EQ(reader.get(L"Window.iwidth", 3), 3);
    EXPECT_EQ(reader.getOptional(L"top"), std::optional<std::wstring>(L"level"));
    EXPECT_EQ(reader.get(L"Window.iWidth", L"x"), L"800");
    EXPECT_EQ(reader.getOptional(L"D3D11.eDriverType"), std::nullopt);
    EXPECT_EQ(reader.get(L"D3D11.eDriverType", L""), L"");
}

TEST_F(INIFiles, CommentsAndWhiteSpace) {
    ASSERT_TRUE(openWith("; comment\n\n[D3D11]\r\n  eDriverType   =   warp  \r\n; x = 1\n"));
    EXPECT_EQ(reader.get(L"D3D11.eDriverType", L""), L"warp"); // not "WARP": no case folding
    // The commented line must not have become an entry whose key is the text before its equals
    // sign.
    EXPECT_FALSE(reader.getOptional(L"D3D11.; x").has_value());
}

// The same configuration in each encoding, encoded by iconv.
TEST_F(INIFiles, Utf16FilesReadLikeUtf8) {
    // The last character of the title lies beyond U+FFFF, so in UTF-16 it takes a surrogate pair.
    const std::string text = "[Window]\r\niWidth = 1024\r\ntitle = 日本語 \xF0\x9F\x98\x80\r\n";
    WriteBytes(folder / "source.ini", text);
    const std::string source = orb::WideToNarrow(folder / "source.ini");
    // iconv writes no byte order mark when the byte order is named, so the mark is put in front by
    // hand. The last two rows are UTF-8 with and without its mark.
    for (const auto& [name, mark] :
         {std::pair{"UTF-16LE", std::string("\xFF\xFE")}, std::pair{"UTF-16BE", std::string("\xFE\xFF")},
          std::pair{"UTF-8", std::string("\xEF\xBB\xBF")}, std::pair{"UTF-8", std::string()}}) {
        const std::string encoded = CommandOutput(std::string("iconv -f UTF-8 -t ") + name + " '" + source + "'");
        ASSERT_FALSE(encoded.empty());
        ASSERT_TRUE(openWith(mark + encoded)) << name;
        EXPECT_EQ(reader.get(L"Window.iWidth", 640), 1024) << name;
        EXPECT_EQ(reader.get(L"Window.title", L""), L"日本語 \U0001F600") << name;
    }
}

// Without a byte order mark UTF-16 cannot be told apart: the result is a clear failure.
TEST_F(INIFiles, Utf16WithoutMarkFailsCleanly) {
    // Each character is a zero byte followed by its ASCII code. The digit 1 is spelled \x31
    // because a plain 1 after \0 would be read as part of the octal escape.
    static const char bytes[] = "\0[\0W\0]\0\n\0i\0 \0=\0 \0\x31\0\n";
    // The length is passed because the text begins with a zero byte, and one is taken off for the
    // literal's own terminator.
    const std::string bigEndian(bytes, sizeof(bytes) - 1);
    EXPECT_FALSE(openWith(bigEndian));
    EXPECT_EQ(logged, loadFailure());
    EXPECT_FALSE(reader.isOpened());
}

struct BrokenCase {
    const char* name;
    const char* text;
};

void PrintTo(const BrokenCase& c, std::ostream* out) { *out << c.name; }

class BrokenFiles : public INIFiles, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenFiles, FailWithTheLoadEntry) {
    EXPECT_FALSE(openWith(GetParam().text));
    EXPECT_EQ(logged, loadFailure());
    EXPECT_FALSE(reader.isOpened());
    EXPECT_EQ(reader.path(), L"");
}

// The repeated section holds different keys, x and y, so it is the second [A] that makes the load
// fail.
INSTANTIATE_TEST_SUITE_P(Table, BrokenFiles,
                         ::testing::Values(BrokenCase{"line-without-equals", "[Window]\niWidth\n"},
                                           BrokenCase{"unclosed-section", "[Window\niWidth = 1\n"},
                                           BrokenCase{"repeated-key", "[Window]\niWidth = 1\niWidth = 2\n"},
                                           BrokenCase{"repeated-section", "[A]\nx = 1\n[A]\ny = 2\n"}));

TEST_F(INIFiles, MissingFileFailsWithoutALogEntry) {
    ::testing::internal::CaptureStderr();
    // open is called directly, since openWith would create the file first.
    EXPECT_FALSE(reader.open(folder / "missing.ini"));
    EXPECT_FALSE(reader.open(folder / ""));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

TEST_F(INIFiles, ReopeningReplacesTheTreeAndCloseEmptiesIt) {
    ASSERT_TRUE(openWith("[A]\nx = 1\n"));
    INIReader copy = reader; // copies share one state
    ASSERT_TRUE(openWith("[B]\ny = 2\n"));
    EXPECT_FALSE(copy.getOptional(L"A.x").has_value());
    EXPECT_EQ(copy.get(L"B.y", 0), 2);
    ASSERT_FALSE(openWith("broken"));
    EXPECT_FALSE(copy.getOptional(L"B.y").has_value()); // a failed open leaves it closed
    // Opened again so that close has a loaded tree to empty.
    ASSERT_TRUE(openWith("[B]\ny = 2\n"));
    reader.close();
    EXPECT_FALSE(copy.isOpened());
    EXPECT_EQ(copy.get(L"B.y", 0), 0);
    EXPECT_EQ(copy.path(), L"");
}

} // namespace
