/*
 * Checks the finished log as a document: its fixed page start, the file name taken from the
 * program's name, the credits in the footer, and the Base64 encoder. The footer is written when
 * the logger ends, so the tests finish the logger first and read the file afterwards. Expected
 * headers come from one line table with the log's name filled in.
 */
#include <random>

#include <gtest/gtest.h>

#include "Core/Log/Base64.hpp"
#include "Core/Log/LibraryCredits.hpp"
#include "log/LogFixture.hpp"

using orbtest::CommandOutput;
using orbtest::CurrentDirectory;
using orbtest::LoggerTest;
using orbtest::ReadBytes;
using orbtest::TempFolder;
using orbtest::WriteBytes;

namespace {

// The page start, line by line as the log's format fixes it.
const char* const HeaderLines[] = {
    "<!DOCTYPE html>",
    "<html lang=\"ja\">",
    "<head>",
    "<meta charset=\"UTF-8\" />",
    "<title>NAME Log</title>",
    "<style>",
    "body {",
    "\tbackground-color: #18202A;",
    "\tfont-family: 'Segoe UI','メイリオ','Meiryo','ヒラギノ角ゴ Pro W3','Hiragino Kaku Gothic Pro','Osaka','ＭＳ "
    "Ｐゴシック','MS PGothic','Arial',sans-serif;",
    "}",
    "h2\t\t\t{ color: #FFEEDD; text-align: center; }",
    "p\t\t\t{ margin: 0px 12% 0px; padding: 5px 20px 5px; font-size: 14px; }",
    "p.error\t\t{ background: #F03000; color: #000011; }",
    "p.fail\t\t{ background: #E08000; color: #001122; }",
    "p.warning\t{ background: #D0D020; color: #001133; }",
    "p.script\t{ background: #20AA4A; color: #FFEEFF; }",
    "p.app\t\t{ background: #202A2A; color: #FFEEDD; }",
    "p.info\t\t{ background: #000A0A; color: #FFEEDD; }",
    "p.debug\t\t{ background: #001F2F; color: #FFEEDD; }",
    "p.advice\t{ background: #000A0A; color: #FFEEDD; }",
    "p.resource\t{ background: #008A20; color: #FFEEDD; }",
    "p.credit0\t{ color: #FFEEDD; text-align: center; font-size: 20px; }",
    "p.credit1\t{ color: #FFEEDD; text-align: center; font-size: 12px; }",
    "</style>",
    "</head>",
    "<body>",
    "<h2>NAME Log</h2>",
};

// Builds the page start for a log name: the UTF-8 byte order mark, then each table line with a
// line feed. The name goes in as given, so a caller has to pass it already escaped for HTML.
std::string ExpectedHeader(const std::string& name) {
    std::string header = "\xEF\xBB\xBF";
    for (std::string line : HeaderLines) {
        // Only the first NAME in a line is replaced, which is enough because the title and the
        // heading hold it once each.
        if (const auto at = line.find("NAME"); at != std::string::npos)
            line.replace(at, 4, name);
        header += line + "\n";
    }
    return header;
}

TEST_F(LoggerTest, FileStartsWithMarkAndTheExactHeader) {
    const std::string text = finish();
    const std::string header = ExpectedHeader("Editor");
    EXPECT_EQ(text.substr(0, header.size()), header);
    // Lines end in a bare line feed throughout the file.
    EXPECT_EQ(text.find('\r'), std::string::npos);
}

// Only the last extension is removed, so Tom&Jerry.v2.exe keeps its .v2. The ampersand stays plain
// in the file name and becomes &amp; in the title and heading.
TEST(LogFile, NameIsEscapedInThePageButNotInTheFileName) {
    TempFolder folder;
    CurrentDirectory cwd(folder.path());
    {
        // The inner scope ends the logger, so the file is complete before it is read.
        orb::CLogger logger;
        logger.initFor(L"/opt/Tom&Jerry.v2.exe");
    }
    const std::string text = ReadBytes(folder / "Tom&Jerry.v2_log.html");
    const std::string header = ExpectedHeader("Tom&amp;Jerry.v2");
    EXPECT_EQ(text.substr(0, header.size()), header);
}

TEST(LogFile, RunningProgramNamesTheLog) {
    TempFolder folder;
    CurrentDirectory cwd(folder.path());
    { orb::CLogger().init(); }
    // The name comes from the running executable, so this expectation holds only while the test
    // program is called log_test.
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "log_test_log.html"));
}

TEST(LogFile, NewRunOverwritesTheOldLog) {
    TempFolder folder;
    CurrentDirectory cwd(folder.path());
    WriteBytes(folder / "Editor_log.html", "OLD RUN");
    { orb::CLogger().initFor(L"Editor"); }
    // Starting a log under an existing name must leave nothing of the earlier content.
    EXPECT_EQ(ReadBytes(folder / "Editor_log.html").find("OLD RUN"), std::string::npos);
}

// A log that cannot be created leaves the program running with the debugger output only.
TEST(LogFile, UncreatableLogStillReachesTheDebuggerOutput) {
    TempFolder folder;
    CurrentDirectory cwd(folder.path());
    std::filesystem::create_directory(folder.path() / "Editor_log.html"); // the name is taken
    orb::CLogger logger;
    ::testing::internal::CaptureStderr();
    logger.initFor(L"Editor");
    // Level 1 is the one printed as [fail].
    logger.write(L"still here", 1);
    // Without an engine object the writer's own failure goes to standard error as well.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "[fail]TextWriter \"Editor_log.html\" のオープンに失敗しました。\n[fail]still here\n");
}

TEST_F(LoggerTest, FooterCreditsTheEngineAndRegisteredLibraries) {
    orb::AddLibraryCredit(L"libdemo", L"1.2.3", {L"Copyright <c> Demo", L"second line"});
    orb::AddLibraryCredit(L"libplain", L"");
    orb::AddLibraryCredit(L"libdemo", L"1.2.4", {L"Copyright <c> Demo"}); // replaces the first entry
    const std::string text = finish();
    const std::string footerStart = "\n<br>\n<p class=\"credit0\">Orbel Engine May 2014 v2</p>\n<p class=\"credit1\">";
    const std::size_t footer = text.find(footerStart);
    ASSERT_NE(footer, std::string::npos);
    const std::string rest = text.substr(footer);
    EXPECT_NE(rest.find("<br>\n<p class=\"credit0\">libdemo version 1.2.4</p>\n"
                        "<p class=\"credit1\">Copyright &lt;c&gt; Demo</p>\n<br>\n"),
              std::string::npos);
    // With an empty version the word "version" is left out as well.
    EXPECT_NE(rest.find("<p class=\"credit0\">libplain</p>\n<p class=\"credit1\">"), std::string::npos);
    EXPECT_EQ(rest.find("1.2.3"), std::string::npos);
    // The replacement took over the first entry's place; had it been appended, libplain would come
    // first.
    EXPECT_LT(rest.find("libdemo"), rest.find("libplain"));
    // The file ends right after the closing tag, with no line break.
    EXPECT_TRUE(text.ends_with("<br>\n</body>\n</html>"));
}

// A library loaded on first use is named only once it reports a version, with the version it
// reports when the footer is written.
TEST_F(LoggerTest, FooterNamesLibrariesLoadedOnUseOnlyOnceLoaded) {
    std::wstring loadedVersion;
    orb::AddLibraryCreditOnUse(L"libnever", [] { return std::wstring(); });
    // The variable is captured by reference and still empty at this point. It is filled only
    // before finish(), so finding 3.1.4 shows that the version is asked for when the footer is
    // written.
    orb::AddLibraryCreditOnUse(L"liblater", [&] { return loadedVersion; });
    orb::AddLibraryCredit(L"libfirst", L"1.0");
    orb::AddLibraryCreditOnUse(L"libfirst", [] { return std::wstring(L"2.0"); }); // replaces, keeps its place
    loadedVersion = L"3.1.4";
    const std::string text = finish();
    const std::size_t footer = text.find("<p class=\"credit0\">Orbel Engine");
    ASSERT_NE(footer, std::string::npos);
    const std::string rest = text.substr(footer);
    // An empty version means the library was not loaded, so it gets no credit at all, unlike
    // libplain above, which was registered directly.
    EXPECT_EQ(rest.find("libnever"), std::string::npos);
    EXPECT_NE(rest.find("<p class=\"credit0\">liblater version 3.1.4</p>"), std::string::npos);
    EXPECT_NE(rest.find("<p class=\"credit0\">libfirst version 2.0</p>"), std::string::npos);
    EXPECT_EQ(rest.find("libfirst version 1.0"), std::string::npos);
}

// coreutils base64 is the reference.
TEST(Base64, MatchesCoreutils) {
    EXPECT_EQ(orb::Base64Encode({}), L"");
    // One byte fills two characters: 0x4D is 010011 01, padded to 010011 and 010000, or 19 and 16,
    // hence T and Q, and two equals signs complete the group of four.
    EXPECT_EQ(orb::Base64Encode({'M'}), L"TQ==");
    EXPECT_EQ(orb::Base64Encode({'M', 'a'}), L"TWE=");
    EXPECT_EQ(orb::Base64Encode({'M', 'a', 'n'}), L"TWFu");
    TempFolder folder;
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 random(7);
    // The lengths cover each remainder by three: 1 and 100 leave one byte over, 2 and 1001 leave
    // two, and 3 leaves none.
    for (const std::size_t length : {1u, 2u, 3u, 100u, 1001u}) {
        std::vector<std::uint8_t> bytes(length);
        for (auto& b : bytes)
            b = static_cast<std::uint8_t>(random());
        WriteBytes(folder / "bytes", std::string(bytes.begin(), bytes.end()));
        // The -w0 option turns off the line wrapping base64 does by default, since the encoder's
        // result is compared as one unbroken line.
        const std::string expected = CommandOutput("base64 -w0 '" + orb::WideToNarrow(folder / "bytes") + "'");
        EXPECT_EQ(orb::WideToNarrow(orb::Base64Encode(bytes)), expected) << length;
    }
}

} // namespace
