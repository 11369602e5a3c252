/*
 * Checks binary reading and writing against real files. Each fixture test starts with a 100-byte
 * file in its own temporary folder, where the byte at offset n has the value n, so the data read
 * shows which offset it came from. Tests of failed opening capture standard error first, then
 * compare it with the exact log line. The last two tests write to /dev/full instead and need no
 * fixture.
 */
#include <numeric>

#include <gtest/gtest.h>

#include "Orbel/FileSystem.hpp"
#include "filesystem/TempFolder.hpp"

using orb::BinaryReader;
using orb::BinaryWriter;
using orb::ByteArray;
using orb::OpenMode;
using orbtest::ReadBytes;
using orbtest::TempFolder;
using orbtest::WriteBytes;

namespace {

class BinaryFiles : public ::testing::Test {
protected:
    void SetUp() override {
        std::string bytes(100, '\0');
        std::iota(bytes.begin(), bytes.end(), 0);
        WriteBytes(hundred, bytes);
    }
    TempFolder folder;
    // Must stay declared after `folder`: members are initialised in declaration order, and this
    // path is built from it.
    std::wstring hundred = folder / "hundred.bin";
};

TEST_F(BinaryFiles, ReadingNearTheEndReturnsWhatRemains) {
    BinaryReader reader(hundred);
    ASSERT_TRUE(reader.isOpened());
    EXPECT_EQ(reader.size(), 100);
    EXPECT_EQ(reader.path(), hundred);
    EXPECT_EQ(reader.setPosition(95), 95);
    // Ten bytes are asked for at offset 95 of 100, so only the five that remain come back.
    const ByteArray tail = reader.read(10);
    EXPECT_EQ(tail, (ByteArray{95, 96, 97, 98, 99}));
    std::uint8_t more[4];
    EXPECT_EQ(reader.read(more, 4), 0);
    EXPECT_EQ(reader.setPosition(0), 0); // reading resumes after the end was reached
    EXPECT_EQ(reader.read(3), (ByteArray{0, 1, 2}));
    EXPECT_EQ(reader.position(), 3);
    // Reads from the current position, not from the start: 100 - 3 = 97 bytes.
    EXPECT_EQ(reader.readAll().size(), 97u);
}

TEST_F(BinaryFiles, CopiesShareOneFile) {
    BinaryReader first(hundred);
    BinaryReader second = first;
    // Reading through one copy moves the position that the other reports, and closing either one
    // closes both.
    first.read(10);
    EXPECT_EQ(second.position(), 10);
    second.close();
    EXPECT_FALSE(first.isOpened());
}

TEST_F(BinaryFiles, FailedOpenIsLoggedAndLeavesTheReaderClosed) {
    for (const std::wstring& path : {folder / "missing.bin", folder / ""}) { // a missing file, a directory
        ::testing::internal::CaptureStderr();
        // Built without a path so that the result of open() itself can be checked, with capturing
        // already running.
        BinaryReader reader;
        EXPECT_FALSE(reader.open(path));
        // Fetching the text also ends the capture, which is why each pass starts a new one.
        EXPECT_EQ(::testing::internal::GetCapturedStderr(),
                  orb::WideToNarrow(L"[fail]BinaryReader \"" + path + L"\" のオープンに失敗しました。\n"));
        EXPECT_FALSE(reader.isOpened());
        std::uint8_t byte;
        EXPECT_EQ(reader.read(&byte, 1), 0);
        EXPECT_TRUE(reader.read(5).empty());
        EXPECT_TRUE(reader.readAll().empty());
        // -1 tells a closed reader from an open one at offset 0.
        EXPECT_EQ(reader.position(), -1);
    }
}

TEST_F(BinaryFiles, OpeningAgainClosesTheFirstFile) {
    WriteBytes(folder / "other.bin", "xyz");
    BinaryReader reader(hundred);
    EXPECT_TRUE(reader.open(folder / "other.bin"));
    EXPECT_EQ(reader.size(), 3);
    EXPECT_EQ(reader.readAll(), (ByteArray{'x', 'y', 'z'}));
}

TEST_F(BinaryFiles, WriterTruncatesOrAppendsAndCreatesFolders) {
    // Neither out nor out/sub exists yet; opening the writer has to create both.
    const std::wstring path = folder / "out/sub/data.bin";
    {
        BinaryWriter writer(path, OpenMode::Trunc);
        ASSERT_TRUE(writer.isOpened());
        EXPECT_EQ(writer.path(), path);
        EXPECT_EQ(writer.write("abc", 3), 3);
        EXPECT_TRUE(writer.close());
    }
    {
        // No close() here: the byte must reach the file when the writer goes out of scope, before
        // ReadBytes looks at it.
        BinaryWriter writer(path, OpenMode::Append);
        EXPECT_EQ(writer.write(ByteArray{'d'}), 1);
    }
    EXPECT_EQ(ReadBytes(path), "abcd");
    // Without a mode the writer truncates, so "abcd" becomes "z" and not "zbcd" or "abcdz".
    BinaryWriter writer(path);
    writer.write("z", 1);
    writer.close();
    EXPECT_EQ(ReadBytes(path), "z");
}

TEST_F(BinaryFiles, WriterOnADirectoryFails) {
    const std::wstring path = folder / "";
    ::testing::internal::CaptureStderr();
    BinaryWriter writer(path);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              orb::WideToNarrow(L"[fail]BinaryWriter \"" + path + L"\" のオープンに失敗しました。\n"));
    EXPECT_FALSE(writer.isOpened());
    EXPECT_EQ(writer.write("abc", 3), 0);
}

// /dev/full refuses every byte with "no space left on device".
TEST(BinaryWriterOnAFullDisk, ReportsTheBytesThatWereNotWritten) {
    BinaryWriter writer(L"/dev/full", OpenMode::Trunc);
    ASSERT_TRUE(writer.isOpened());
    // One MiB is too much to sit in the buffer, so the failure already shows in the count write()
    // returns, unlike the three bytes in the next test.
    const std::string block(1 << 20, 'x');
    const std::int64_t written = writer.write(block.data(), static_cast<std::int64_t>(block.size()));
    EXPECT_LT(written, static_cast<std::int64_t>(block.size()));
    EXPECT_FALSE(writer.isGood());
    EXPECT_FALSE(writer.close());
}

TEST(BinaryWriterOnAFullDisk, SmallWritesFailAtClose) {
    BinaryWriter writer(L"/dev/full", OpenMode::Trunc);
    EXPECT_EQ(writer.write("abc", 3), 3); // still in the buffer
    // The three bytes are flushed only now, so a caller that checks write() alone would miss the
    // loss.
    EXPECT_FALSE(writer.close());
}

} // namespace
