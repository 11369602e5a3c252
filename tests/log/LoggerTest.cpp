/*
 * Checks what the logger puts in its HTML file and what it echoes to standard error, from level
 * filter and escaping to buffering and pictures. The usual path is to write under captured
 * standard error, then call finishBody(), which destroys the logger and returns the text between
 * heading and footer; nothing can be logged after that. The picture encoder is set for the whole
 * process and not per logger, so a test that installs one takes it out again.
 */
#include <gtest/gtest.h>

#include "Orbel/Image.hpp"
#include "Orbel/Log.hpp"
#include "Core/Log/LibraryCredits.hpp"
#include "Core/Log/LogPictureEncoder.hpp"
#include "log/LogFixture.hpp"

using orb::CLogger;
using orbtest::LoggerTest;
using orbtest::ReadBytes;

namespace {

std::string CaptureDebugOutput(const std::function<void()>& action) {
    ::testing::internal::CaptureStderr();
    action();
    return ::testing::internal::GetCapturedStderr();
}

TEST_F(LoggerTest, InfoEntryGoesToTheFileAndTheDebuggerOutput) {
    EXPECT_EQ(CaptureDebugOutput([&] { logger->write(L"x", 5); }), "[info]x\n");
    EXPECT_EQ(finishBody(), "<p class=\"info\">x</p>\n");
}

// Level 5 passes by default and 6 does not, the same cut that output level 1 makes in the table
// below.
TEST_F(LoggerTest, DefaultOutputLevelDropsDebugEntriesEntirely) {
    EXPECT_EQ(CaptureDebugOutput([&] { logger->write(L"hidden", 6); }), "");
    EXPECT_EQ(finishBody(), "");
}

// One row of the filter table: an output level and the entries expected to survive it. "0123"
// means levels 0 to 3 reach the file and 4 to 6 are dropped.
struct LevelCase {
    std::int32_t outputLevel;
    std::string written; // one letter per level 0..6 that is written
};

void PrintTo(const LevelCase& c, std::ostream* out) { *out << "output level " << c.outputLevel; }

// LoggerTest already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class OutputLevels : public LoggerTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(OutputLevels, SelectTheLevelsWritten) {
    logger->setOutputLevel(GetParam().outputLevel);
    // The getter returns the number as given, even for 3 and -1, which filter like 0.
    EXPECT_EQ(logger->outputLevel(), GetParam().outputLevel);
    ::testing::internal::CaptureStderr();
    // Each entry's text is the character for its own level. The loop runs one step past both ends:
    // -1 gives '/', the character just before '0', and 7 gives '7', which is what the last two
    // checks search for.
    for (int level = -1; level <= 7; ++level)
        logger->write(std::wstring(1, static_cast<wchar_t>(L'0' + level)), level);
    ::testing::internal::GetCapturedStderr();
    const std::string body = finishBody();
    std::string written;
    for (char level = '0'; level <= '6'; ++level) {
        // The closing tag is part of the search, so a digit elsewhere in the markup does not count
        // as a written entry.
        if (body.find(std::string(">") + level + "</p>") != std::string::npos)
            written += level;
    }
    EXPECT_EQ(written, GetParam().written);
    // Levels outside 0..6 are never written.
    EXPECT_EQ(body.find("/</p>"), std::string::npos);
    EXPECT_EQ(body.find(">7</p>"), std::string::npos);
}

// Output level 0 cuts after 3, level 1 after 5 and level 2 lets all seven through. The rows for 3
// and -1 show that values outside 0..2 fall back to the strictest filter.
INSTANTIATE_TEST_SUITE_P(Table, OutputLevels,
                         ::testing::Values(LevelCase{0, "0123"}, LevelCase{1, "012345"}, LevelCase{2, "0123456"},
                                           LevelCase{3, "0123"}, LevelCase{-1, "0123"}));

TEST_F(LoggerTest, EachLevelHasItsClass) {
    // Without this the level 6 entry would be filtered out and the debug class never seen.
    logger->setOutputLevel(2);
    ::testing::internal::CaptureStderr();
    for (int level = 0; level <= 6; ++level)
        logger->write(L"t", level);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "[error]t\n[fail]t\n[warning]t\n[script]t\n[app]t\n[info]t\n[debug]t\n");
    EXPECT_EQ(finishBody(),
              "<p class=\"error\">t</p>\n<p class=\"fail\">t</p>\n<p class=\"warning\">t</p>\n"
              "<p class=\"script\">t</p>\n<p class=\"app\">t</p>\n<p class=\"info\">t</p>\n<p class=\"debug\">t</p>\n");
}

TEST_F(LoggerTest, EntryTextIsEscapedInTheFileOnly) {
    EXPECT_EQ(CaptureDebugOutput([&] { logger->write(L"<b>\"a\" & 'b'</b>\n日本", 1); }),
              "[fail]<b>\"a\" & 'b'</b>\n日本\n");
    // The line break inside the text is kept as it is; only the five markup characters are
    // replaced.
    EXPECT_EQ(finishBody(), "<p class=\"fail\">&lt;b&gt;&quot;a&quot; &amp; &apos;b&apos;&lt;/b&gt;\n日本</p>\n");
}

// The level is the first argument and the key the last. Key 0 is used up by "first", so "second"
// is dropped; key 1 is used up by "third", so "fifth" is dropped; -7 is a key like the others, so
// "fourth" is written.
TEST_F(LoggerTest, OnceOnlyKeysAreSharedByAllCallers) {
    ::testing::internal::CaptureStderr();
    logger->writeOnce(1, L"first", 0);
    logger->writeOnce(1, L"second", 0);
    logger->writeOnce(2, L"third", 1);
    logger->writeOnce(2, L"fourth", -7);
    logger->writeOnce(2, L"fifth", 1);
    logger->writeOnce(6, L"filtered", 9); // a filtered entry keeps its key free
    logger->setOutputLevel(2);
    logger->writeOnce(6, L"now", 9);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "[fail]first\n[warning]third\n[warning]fourth\n[debug]now\n");
    EXPECT_EQ(finishBody(),
              "<p class=\"fail\">first</p>\n<p class=\"warning\">third</p>\n<p class=\"warning\">fourth</p>\n"
              "<p class=\"debug\">now</p>\n");
}

TEST_F(LoggerTest, RawLinesIgnoreTheFilterAndEscaping) {
    // Level 0 is the strictest filter, and the raw line still reaches the file, with a newline
    // added but no echo on standard error.
    logger->setOutputLevel(0);
    EXPECT_EQ(CaptureDebugOutput([&] { logger->writeRaw(L"<hr width=\"76%\">"); }), "");
    EXPECT_EQ(finishBody(), "<hr width=\"76%\">\n");
}

TEST(LoggerBeforeInit, DropsEverything) {
    orbtest::TempFolder folder;
    orbtest::CurrentDirectory cwd(folder.path());
    {
        // initFor() is not called. The logger dies at the end of this block, before the folder is
        // examined, so a file created by the destructor would be noticed as well.
        CLogger logger;
        ::testing::internal::CaptureStderr();
        logger.write(L"x", 0);
        logger.writeOnce(0, L"y", 1);
        logger.writeRaw(L"z");
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    }
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

TEST_F(LoggerTest, EntriesAfterDestructionBeginsAreDropped) {
    const std::string text = finish();
    EXPECT_TRUE(text.ends_with("</body>\n</html>"));
}

TEST_F(LoggerTest, SettersClampTheirArguments) {
    // A negative size goes to the upper limit, not the lower: -1 is stored as 8192, while 0
    // becomes 1. Quality treats negatives the same way, -5 becoming 100, but there 0 is a valid
    // value and stays.
    const std::pair<int, int> sizes[] = {{0, 1}, {10000, 8192}, {-1, 8192}, {160, 160}, {1, 1}};
    for (const auto& [given, stored] : sizes) {
        logger->setImageMaxSize(given);
        EXPECT_EQ(logger->imageMaxSize(), stored) << given;
    }
    const std::pair<int, int> qualities[] = {{-5, 100}, {101, 100}, {0, 0}, {75, 75}};
    for (const auto& [given, stored] : qualities) {
        logger->setImageQuality(given);
        EXPECT_EQ(logger->imageQuality(), stored) << given;
    }
}

TEST_F(LoggerTest, EntriesAreBufferedNotFlushedOneByOne) {
    const auto sizeBefore = std::filesystem::file_size(folder.path() / "Editor_log.html");
    {
        // Standard error is unbuffered: silencing it flushes nothing else.
        orbtest::SilencedStandardError silence;
        // Twenty short ordinary entries neither fill the buffer nor, in normal running, last the
        // second after which such entries are written out, so the file keeps its size until
        // finish().
        for (int i = 0; i < 20; ++i)
            logger->write(L"entry", 5);
    }
    EXPECT_EQ(std::filesystem::file_size(folder.path() / "Editor_log.html"), sizeBefore);
    EXPECT_NE(finish().find("<p class=\"info\">entry</p>\n"), std::string::npos);
}

// Without an engine object the public functions reach the debugger output only.
TEST(LogWithoutEngine, WritesToStandardErrorOnly) {
    ::testing::internal::CaptureStderr();
    orb::Log(orb::LogLevel::Fail, L"BinaryReader \"", std::wstring(L"a.png"), L"\" のオープンに失敗しました。");
    // The date is printed without padding and the time with it; the last field, 7, does not appear
    // in the output.
    orb::Log(5, orb::DateTime{2014, 5, 1, 9, 5, 3, 7});
    // The parts are joined with nothing between them, so the space in "3 1.5" is the wide
    // character passed here.
    orb::Log(5, L"count: ", 3, L' ', 1.5);
    orb::Log(6, L"debug is dropped");
    // The key comes before the text here, unlike in writeOnce(): level 2, key 0.
    orb::LogOnce(2, 0, L"once");
    orb::LogRaw(L"raw goes nowhere");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "[fail]BinaryReader \"a.png\" のオープンに失敗しました。\n[info]2014/5/1 09:05:03\n[info]count: 3 1.5\n"
              "[warning]once\n");
}

TEST_F(LoggerTest, PictureEntryWithoutAnEncoderKeepsItsText) {
    orb::SetLogPictureEncoder(nullptr);
    const orb::Image none;
    EXPECT_EQ(CaptureDebugOutput([&] { logger->writeImage(L"pic <1>", none, 5); }), "[info]pic <1>\n");
    // No img element is written when there is no encoder, but the text is escaped as usual.
    EXPECT_EQ(finishBody(), "<p class=\"info\">pic &lt;1&gt;</p>\n");
}

// Lets the test see the arguments it was given. The fourth byte is '!' only when maxSide is 160,
// and png is set only at quality 100. The size is a fixed 160x80, so those numbers in the markup
// must come from the returned picture and not from the empty image.
orb::LogPicture FakeEncoder(const orb::Image&, std::int32_t maxSide, std::int32_t quality) {
    orb::LogPicture picture;
    picture.bytes = {'M', 'a', 'n', maxSide == 160 ? std::uint8_t('!') : std::uint8_t('?')};
    picture.png = quality == 100;
    picture.width = 160;
    picture.height = 80;
    return picture;
}

TEST_F(LoggerTest, PictureEntryEmbedsTheEncodedBytes) {
    orb::SetLogPictureEncoder(&FakeEncoder);
    const orb::Image none; // the fake encoder never looks at it
    EXPECT_EQ(CaptureDebugOutput([&] { logger->writeImage(L"a&b", none, 5); }), "[info]a&b\n");
    // The entry above used the default quality, which is not 100, and so came out as jpeg; from
    // here on the type is png.
    logger->setImageQuality(100);
    CaptureDebugOutput([&] { logger->writeImage(L"p", none, 5); });
    // Picture entries obey the level filter too: with output level 0 this level 5 entry leaves
    // nothing in the file.
    logger->setOutputLevel(0);
    CaptureDebugOutput([&] { logger->writeImage(L"filtered", none, 5); });
    orb::SetLogPictureEncoder(nullptr);
    // "Man!" in Base64 is TWFuIQ==.
    EXPECT_EQ(finishBody(),
              "<p class=\"info\"><img src=\"data:image/jpeg;base64,TWFuIQ==\" width=\"160\" height=\"80\">a&amp;b</p>\n"
              "<p class=\"info\"><img src=\"data:image/png;base64,TWFuIQ==\" width=\"160\" height=\"80\">p</p>\n");
}

} // namespace
