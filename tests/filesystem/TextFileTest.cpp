/*
 * Drives TextWriter and TextReader over files in a fresh folder and compares raw bytes or whole
 * lists of lines. Most writers live in an inner block, because text may wait in a buffer until the
 * writer is closed or destroyed; after that the bytes are read back or a reader is opened.
 * Expected bytes are spelled out or come from iconv, so that an error shared by writer and reader
 * does not cancel out. Failed opens are checked by their exact log text, and a device that is full
 * stands for failing writes.
 */
#include <gtest/gtest.h>

#include "Orbel/FileSystem.hpp"
#include "filesystem/TempFolder.hpp"

using orb::OpenMode;
using orb::TextEncoding;
using orb::TextReader;
using orb::TextWriter;
using orbtest::CommandOutput;
using orbtest::ReadBytes;
using orbtest::TempFolder;
using orbtest::WriteBytes;
using Lines = std::vector<std::wstring>;

namespace {

// Characters from the BMP and beyond it, a carriage return inside a line aside.
const std::wstring Sample = L"Aé日本語 \U0001F600 \U00010348 \U0010FFFD end";

Lines ReadAllLines(TextReader& reader) {
    Lines lines;
    std::wstring line;
    while (reader.readLine(line))
        lines.push_back(line);
    return lines;
}

class TextFiles : public ::testing::Test {
protected:
    TempFolder folder;
    // Members are built in the order they are declared, so folder exists when file takes its path
    // from it.
    std::wstring file = folder / "f.txt";
};

TEST_F(TextFiles, Utf8WriterPutsTheMarkBeforeTheFirstText) {
    {
        TextWriter writer(file, OpenMode::Trunc, TextEncoding::UTF8);
        EXPECT_TRUE(writer.write(L"a"));
    }
    // The literal is cut in two because a hex escape takes every hex digit that follows: in one
    // piece, \xBFa would be read as a single escape.
    EXPECT_EQ(ReadBytes(file),
              "\xEF\xBB\xBF"
              "a");
    // Appending keeps the file's encoding, whatever is asked for.
    {
        TextWriter writer(file, OpenMode::Append, TextEncoding::UTF16BE);
        EXPECT_EQ(writer.encoding(), TextEncoding::UTF8);
        writer.write(L"b");
    }
    EXPECT_EQ(ReadBytes(file),
              "\xEF\xBB\xBF"
              "ab");
}

TEST_F(TextFiles, Utf16WritersWriteTheirMarkAndCodeUnits) {
    {
        TextWriter writer(file, OpenMode::Trunc, TextEncoding::UTF16BE);
        writer.write(L"a");
    }
    // The length is given because the text holds a zero byte, at which a string built from the
    // pointer alone would end, right after the two bytes of the mark.
    EXPECT_EQ(ReadBytes(file), std::string("\xFE\xFF\x00\x61", 4));
    {
        TextWriter writer(file, OpenMode::Trunc, TextEncoding::UTF16LE);
        writer.writeln(L"\U0001F600");
    }
    // U+1F600 less 0x10000 is 0xF600; its upper ten bits give D83D and its lower ten DE00.
    // Little-endian that is 3D D8 00 DE, between the mark and the line feed 0A 00: eight bytes.
    EXPECT_EQ(ReadBytes(file), std::string("\xFF\xFE\x3D\xD8\x00\xDE\x0A\x00", 8));
    {
        TextWriter writer(file, OpenMode::Append, TextEncoding::UTF8);
        EXPECT_EQ(writer.encoding(), TextEncoding::UTF16LE);
        writer.write(L"b");
    }
    EXPECT_EQ(ReadBytes(file), std::string("\xFF\xFE\x3D\xD8\x00\xDE\x0A\x00\x62\x00", 10));
}

// iconv is the independent reference for the encoders.
TEST_F(TextFiles, EncodersAgreeWithIconv) {
    const std::string utf8 = orb::WideToNarrow(Sample);
    WriteBytes(folder / "sample.utf8", utf8);
    const std::string source = orb::WideToNarrow(folder / "sample.utf8");
    for (const auto& [encoding, name, mark] : {std::tuple{TextEncoding::UTF16LE, "UTF-16LE", std::string("\xFF\xFE")},
                                               std::tuple{TextEncoding::UTF16BE, "UTF-16BE", std::string("\xFE\xFF")},
                                               std::tuple{TextEncoding::UTF8, "UTF-8", std::string("\xEF\xBB\xBF")}}) {
        {
            TextWriter writer(file, OpenMode::Trunc, encoding);
            writer.write(Sample);
        }
        // iconv writes no mark when the byte order is part of the encoding's name, nor for UTF-8,
        // so the mark is added apart.
        const std::string expected = CommandOutput("iconv -f UTF-8 -t " + std::string(name) + " '" + source + "'");
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(ReadBytes(file), mark + expected) << name;
        TextReader reader(file);
        EXPECT_EQ(reader.encoding(), encoding);
        EXPECT_EQ(ReadAllLines(reader), (Lines{Sample})) << name;
    }
}

TEST_F(TextFiles, RoundTripsEveryEncodingWithLines) {
    const Lines lines{Sample, L"", L"second \U0001F4A9 line", L"x"};
    for (const TextEncoding encoding :
         {TextEncoding::Default, TextEncoding::UTF8, TextEncoding::UTF16LE, TextEncoding::UTF16BE}) {
        {
            TextWriter writer(file, OpenMode::Trunc, encoding);
            for (const std::wstring& line : lines)
                writer.writeln(line);
        }
        // The encoding is passed to the reader as well, since a Default file carries no mark to
        // tell it.
        TextReader reader(file, encoding);
        Lines expected = lines;
        expected.push_back(L""); // the line end of the last line gives one more, empty, line
        EXPECT_EQ(ReadAllLines(reader), expected) << static_cast<int>(encoding);
    }
}

TEST_F(TextFiles, DefaultEncodingHasNoMarkAndPlainLineFeeds) {
    {
        TextWriter writer(file, OpenMode::Trunc, TextEncoding::Default);
        writer.writeln(L"日");
    }
    EXPECT_EQ(ReadBytes(file), "\xE6\x97\xA5\n");
    // Appending to a file without a mark continues in the default encoding.
    TextWriter writer(file, OpenMode::Append);
    EXPECT_EQ(writer.encoding(), TextEncoding::Default);
}

TEST_F(TextFiles, AppendToAnEmptyFileUsesUtf8WithMark) {
    WriteBytes(file, "");
    {
        TextWriter writer(file, OpenMode::Append, TextEncoding::UTF16LE);
        // An empty file has no encoding to keep, and the one asked for is not taken either.
        EXPECT_EQ(writer.encoding(), TextEncoding::UTF8);
        writer.write(L"z");
    }
    EXPECT_EQ(ReadBytes(file), "\xEF\xBB\xBFz");
}

TEST_F(TextFiles, WriterCreatesMissingFolders) {
    const std::wstring path = folder / "out/sub/file.txt";
    TextWriter writer(path, OpenMode::Trunc, TextEncoding::UTF8);
    EXPECT_TRUE(writer.isOpened());
    EXPECT_EQ(writer.path(), path);
    EXPECT_TRUE(std::filesystem::is_directory(folder.path() / "out/sub"));
    writer.close();
    EXPECT_EQ(writer.path(), L"");
}

TEST_F(TextFiles, ClosedWriterTakesNothing) {
    TextWriter writer;
    EXPECT_FALSE(writer.isOpened());
    EXPECT_FALSE(writer.write(L"x"));
    // An empty name leaves a path that ends in a separator. It names the folder itself, which
    // cannot be opened for writing.
    const std::wstring path = folder / "";
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(writer.open(path, OpenMode::Trunc, TextEncoding::UTF8));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              orb::WideToNarrow(L"[fail]TextWriter \"" + path + L"\" のオープンに失敗しました。\n"));
    EXPECT_FALSE(writer.writeln(L"x"));
}

TEST(TextWriterOnAFullDisk, ReportsTheFailure) {
    // /dev/full can be opened but answers writes with "no space left". The short text stays in the
    // buffer and so passes; 1 << 20 characters, over a million, outgrow it and reach the device.
    // After that the failure sticks, and close reports it too.
    TextWriter writer(L"/dev/full", OpenMode::Trunc, TextEncoding::UTF8);
    ASSERT_TRUE(writer.isOpened());
    EXPECT_TRUE(writer.write(L"short")); // buffered
    EXPECT_FALSE(writer.write(std::wstring(1 << 20, L'x')));
    EXPECT_FALSE(writer.isGood());
    EXPECT_FALSE(writer.close());
}

TEST_F(TextFiles, CarriageReturnLineFeedReadsAsOneLineEnd) {
    WriteBytes(file, "x\r\ny");
    TextReader reader(file, TextEncoding::UTF8);
    EXPECT_EQ(ReadAllLines(reader), (Lines{L"x", L"y"}));

    WriteBytes(file, std::string("\xFF\xFE\x78\x00\x0D\x00\x0A\x00\x79\x00", 10));
    reader.open(file);
    EXPECT_EQ(ReadAllLines(reader), (Lines{L"x", L"y"}));
}

TEST_F(TextFiles, Utf16DropsEveryCarriageReturn) {
    WriteBytes(file, std::string("\xFE\xFF\x00\x61\x00\x0D\x00\x62", 8));
    // The carriage return stands alone here, with no line feed after it; it is dropped and ends no
    // line.
    TextReader reader(file);
    EXPECT_EQ(ReadAllLines(reader), (Lines{L"ab"}));
}

TEST_F(TextFiles, Utf16SkipsEitherMarkWhateverTheByteOrder) {
    // Little-endian mark, read as big-endian: the mark is skipped, the units are swapped.
    WriteBytes(file, std::string("\xFF\xFE\x00\x41", 4));
    // Read as big-endian, 00 41 is U+0041, "A"; little-endian order would give U+4100.
    TextReader reader(file, TextEncoding::UTF16BE);
    EXPECT_EQ(ReadAllLines(reader), (Lines{L"A"}));
    // No mark: nothing is skipped.
    WriteBytes(file, std::string("\x41\x00\x42\x00", 4));
    reader.open(file, TextEncoding::UTF16LE);
    EXPECT_EQ(ReadAllLines(reader), (Lines{L"AB"}));
}

TEST_F(TextFiles, Utf8MarkIsSkippedOnlyWhenWhole) {
    WriteBytes(file, "\xEF\xBB\xBFhello");
    TextReader reader(file);
    EXPECT_EQ(reader.encoding(), TextEncoding::UTF8);
    EXPECT_EQ(ReadAllLines(reader), (Lines{L"hello"}));
    WriteBytes(file, "plain");
    reader.open(file, TextEncoding::UTF8);
    EXPECT_EQ(ReadAllLines(reader), (Lines{L"plain"}));
}

TEST_F(TextFiles, IllFormedBytesBecomeReplacementCharacters) {
    WriteBytes(file,
               "a\xFF"
               "b\xE6\x97");
    TextReader reader(file, TextEncoding::UTF8);
    // FF cannot begin a character and gives one U+FFFD. E6 97 are the first two of three bytes;
    // cut off by the end of the file, they give one together, not two.
    EXPECT_EQ(ReadAllLines(reader), (Lines{L"a\uFFFDb\uFFFD"}));
    WriteBytes(file, std::string("\xFF\xFE\x00\xD8\x41\x00\x42", 7)); // lone surrogate, odd last byte
    reader.open(file);
    // After the mark, 00 D8 is the high surrogate D800 without its partner and becomes U+FFFD, 41
    // 00 is "A", and the single byte 42 is too short for a unit and vanishes.
    EXPECT_EQ(ReadAllLines(reader), (Lines{L"\uFFFDA"}));
}

TEST_F(TextFiles, EmptyFileGivesOneEmptyLine) {
    WriteBytes(file, "");
    // There is one line more than there are line ends, so no bytes at all still give one line, the
    // empty one.
    TextReader reader(file);
    EXPECT_EQ(ReadAllLines(reader), (Lines{L""}));
}

TEST_F(TextFiles, FailedOpenIsLogged) {
    for (const std::wstring& path : {folder / "missing.txt", folder / ""}) {
        ::testing::internal::CaptureStderr();
        TextReader reader(path);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(),
                  orb::WideToNarrow(L"[fail]TextReader \"" + path + L"\" のオープンに失敗しました。\n"));
        EXPECT_FALSE(reader.isOpened());
        std::wstring line = L"kept";
        EXPECT_FALSE(reader.readLine(line));
    }
}

TEST_F(TextFiles, ReaderPathIsClearedOnClose) {
    WriteBytes(file, "x");
    TextReader reader(file);
    EXPECT_EQ(reader.path(), file);
    reader.close();
    EXPECT_EQ(reader.path(), L"");
    std::wstring line;
    EXPECT_FALSE(reader.readLine(line));
}

} // namespace
