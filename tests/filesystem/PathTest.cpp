/*
 * Checks the path and file functions of orb::FileSystem. Name splitting and encoding detection run
 * from tables of cases, and most other tests work on real entries in a temporary folder that
 * belongs to the test. Outcomes are mostly confirmed by other means, such as std::filesystem,
 * ReadBytes or shell commands, so that a function is not judged by its own answer. Where a message
 * matters, standard error is captured before the call and compared in full.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "Orbel/FileSystem.hpp"
#include "filesystem/TempFolder.hpp"

namespace FileSystem = orb::FileSystem;
using orb::TextEncoding;
using orbtest::CommandOutput;
using orbtest::ReadBytes;
using orbtest::TempFolder;
using orbtest::WriteBytes;

namespace {

// A path with the two parts expected from it. The extension is given without its dot and in lower
// case.
struct NameCase {
    const wchar_t* path;
    const wchar_t* baseName;
    const wchar_t* extension;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// NameCase. Without it, a failing case would be shown as raw bytes instead of its path.
void PrintTo(const NameCase& c, std::ostream* out) { *out << orb::WideToNarrow(c.path); }

class PathNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(PathNames, BaseNameAndExtension) {
    EXPECT_EQ(FileSystem::BaseName(GetParam().path), GetParam().baseName);
    EXPECT_EQ(FileSystem::Extension(GetParam().path), GetParam().extension);
}

// Only the last dot splits the name: "pic.old.png" gives "pic.old" and "png". A dot in a folder
// name does not count, so "dir.v2/file" has no extension. The extension is lowered while the base
// name keeps its case, and a trailing dot belongs to neither part.
INSTANTIATE_TEST_SUITE_P(Table, PathNames,
                         ::testing::Values(NameCase{L"C:/data/pic.old.png", L"pic.old", L"png"},
                                           NameCase{L"README", L"README", L""}, NameCase{L"a.PNG", L"a", L"png"},
                                           NameCase{L"a", L"a", L""}, NameCase{L"dir.v2/file", L"file", L""},
                                           NameCase{L"/x/Ünï.JpEg", L"Ünï", L"jpeg"},
                                           NameCase{L"trailing.", L"trailing", L""}, NameCase{L"", L"", L""}));

TEST(Paths, FullPathJoinsRelativePathsToTheCurrentDirectory) {
    const std::wstring current = FileSystem::CurrentPath();
    EXPECT_EQ(current, orb::NarrowToWide(std::filesystem::current_path().string()));
    EXPECT_EQ(FileSystem::FullPath(L"engine/config.ini"), current + L"/engine/config.ini");
    EXPECT_EQ(FileSystem::FullPath(L"/abs/x"), L"/abs/x");
    EXPECT_EQ(FileSystem::ParentPath(L"/abs/x"), L"/abs");
    // The parent of an entry directly under the root is the root itself, not an empty string.
    EXPECT_EQ(FileSystem::ParentPath(L"/x"), L"/");
    // A bare file name is taken as relative to the current directory, so that is its parent.
    EXPECT_EQ(FileSystem::ParentPath(L"file.txt"), current);
}

// GoogleTest builds a new fixture object for each test, so tests do not see each other's files and
// may reuse names such as "f" or "a".
class FileSystemTest : public ::testing::Test {
protected:
    TempFolder folder;
};

TEST_F(FileSystemTest, ExistsForFilesAndDirectoriesOnly) {
    WriteBytes(folder / "f", "x");
    EXPECT_TRUE(FileSystem::Exists(folder / "f"));
    EXPECT_TRUE(FileSystem::Exists(orb::NarrowToWide(folder.path().string())));
    EXPECT_FALSE(FileSystem::Exists(folder / "missing"));
    EXPECT_FALSE(FileSystem::Exists(L""));
    // The explicit length keeps the null character inside the string. A C call would stop there
    // and look for "f" instead, so such a path has to count as not existing.
    EXPECT_FALSE(FileSystem::Exists(std::wstring(L"f\0x", 3)));
}

TEST_F(FileSystemTest, CreateDirectoriesMakesEveryMissingLevel) {
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(FileSystem::CreateDirectories(folder / "a/b/c"));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), ""); // nothing logged
    EXPECT_TRUE(std::filesystem::is_directory(folder.path() / "a/b/c"));
}

// An existing directory counts as success, since the caller has what it asked for; the log gets an
// info line rather than a failure.
TEST_F(FileSystemTest, CreateDirectoriesOfAnExistingDirectoryLogsInfo) {
    const std::wstring path = folder / "";
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(FileSystem::CreateDirectories(path));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              orb::WideToNarrow(L"[info]FileSystem::CreateDirectories(): ディレクトリ \"" + path +
                                L"\" はすでに存在します。\n"));
}

TEST_F(FileSystemTest, CreateDirectoriesFailures) {
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(FileSystem::CreateDirectories(L""));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              orb::WideToNarrow(L"[fail]FileSystem::CreateDirectories(): ディレクトリ名が空文字列です。\n"));

    WriteBytes(folder / "file", "x");
    // A regular file is in the way, first as the last part of the path and then as a parent of it.
    // Both fail with the same message.
    for (const std::wstring& path : {folder / "file", folder / "file/below"}) {
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(FileSystem::CreateDirectories(path));
        EXPECT_EQ(::testing::internal::GetCapturedStderr(),
                  orb::WideToNarrow(L"[fail]FileSystem::CreateDirectories(): ディレクトリ \"" + path +
                                    L"\" の作成に失敗しました。ディレクトリ名に不正な文字が使われています。\n"));
    }
}

TEST_F(FileSystemTest, CreateParentDirectories) {
    EXPECT_TRUE(FileSystem::CreateParentDirectories(folder / "p/q/file.txt"));
    EXPECT_TRUE(std::filesystem::is_directory(folder.path() / "p/q"));
    // The last part is taken as a file name and must not be created, neither as a file nor as a
    // folder.
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "p/q/file.txt"));
    // Calling again with the folders in place still succeeds, so callers need not check first.
    EXPECT_TRUE(FileSystem::CreateParentDirectories(folder / "p/q/file.txt"));
}

TEST_F(FileSystemTest, RemoveFilesAndEmptyDirectories) {
    WriteBytes(folder / "f", "x");
    std::filesystem::create_directories(folder.path() / "full/inner");
    std::filesystem::create_directory(folder.path() / "empty");
    EXPECT_TRUE(FileSystem::Remove(folder / "f"));
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "f"));
    EXPECT_TRUE(FileSystem::Remove(folder / "empty"));
    // A folder with content is refused rather than emptied, and the next line checks that its
    // inner folder survived.
    EXPECT_FALSE(FileSystem::Remove(folder / "full"));
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "full/inner"));
    EXPECT_FALSE(FileSystem::Remove(folder / "missing"));
}

TEST_F(FileSystemTest, RemoveDeletesALinkNotItsTarget) {
    WriteBytes(folder / "target", "x");
    std::filesystem::create_symlink(folder.path() / "target", folder.path() / "link");
    EXPECT_TRUE(FileSystem::Remove(folder / "link"));
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "target"));
}

TEST_F(FileSystemTest, RenameWithoutOverwriteKeepsBothFiles) {
    WriteBytes(folder / "a", "A");
    WriteBytes(folder / "b", "B");
    EXPECT_FALSE(FileSystem::Rename(folder / "a", folder / "b", false));
    EXPECT_EQ(ReadBytes(folder / "a"), "A");
    EXPECT_EQ(ReadBytes(folder / "b"), "B");
    // The same flag allows the rename when the new name is free; only an existing target blocks
    // it.
    EXPECT_TRUE(FileSystem::Rename(folder / "a", folder / "c", false));
    EXPECT_EQ(ReadBytes(folder / "c"), "A");
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "a"));
}

TEST_F(FileSystemTest, RenameWithOverwriteReplacesTheTarget) {
    WriteBytes(folder / "a", "A");
    WriteBytes(folder / "b", "B");
    EXPECT_TRUE(FileSystem::Rename(folder / "a", folder / "b", true));
    EXPECT_EQ(ReadBytes(folder / "b"), "A");
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "a"));
}

// A rename that cannot happen must not cost the existing target.
TEST_F(FileSystemTest, FailedOverwritingRenameKeepsTheTarget) {
    WriteBytes(folder / "b", "B");
    EXPECT_FALSE(FileSystem::Rename(folder / "missing", folder / "b", true));
    EXPECT_EQ(ReadBytes(folder / "b"), "B");
    // The second way to fail: the source exists but is a directory, which cannot replace a regular
    // file. The target is read again after each attempt, so a loss can be traced to one of them.
    std::filesystem::create_directory(folder.path() / "dir");
    EXPECT_FALSE(FileSystem::Rename(folder / "dir", folder / "b", true));
    EXPECT_EQ(ReadBytes(folder / "b"), "B");
}

TEST_F(FileSystemTest, SizeOfFilesAndTrees) {
    std::filesystem::create_directories(folder.path() / "t/sub/deeper");
    WriteBytes(folder / "t/one", std::string(100, 'x'));
    WriteBytes(folder / "t/sub/two", std::string(23, 'y'));
    WriteBytes(folder / "t/sub/deeper/three", std::string(1000, 'z'));
    EXPECT_EQ(FileSystem::Size(folder / "t/one"), 100);
    // Files on all three levels are added up: 100 + 23 + 1000 = 1123. The directories' own sizes
    // are not counted.
    EXPECT_EQ(FileSystem::Size(folder / "t"), 1123);
    // A missing path gives 0, the same as an empty file, so the size alone does not tell whether
    // something exists.
    EXPECT_EQ(FileSystem::Size(folder / "missing"), 0);
    // The reference: du counting apparent sizes of files only.
    const std::string du = CommandOutput("find '" + (folder.path() / "t").string() +
                                         "' -type f -printf '%s\\n' | awk '{s+=$1} END {print s}'");
    // awk ends its output with a newline, so one is added here before comparing.
    EXPECT_EQ(std::to_string(FileSystem::Size(folder / "t")) + "\n", du);
}

// A file's content and the encoding expected for it. The bytes are a std::string because some
// cases contain zero bytes.
struct EncodingCase {
    const char* name;
    std::string bytes;
    TextEncoding expected;
};

// Prints the name only, since the content may be unprintable.
void PrintTo(const EncodingCase& c, std::ostream* out) { *out << c.name; }

class DetectEncoding : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(DetectEncoding, FromTheFirstBytes) {
    TempFolder folder;
    WriteBytes(folder / "f", GetParam().bytes);
    EXPECT_EQ(FileSystem::DetectEncoding(folder / "f"), GetParam().expected);
}

// A byte-order mark counts only when complete: EF BB alone or a single FF gives Default, while the
// full UTF-8 mark is enough with no text after it. The UTF-16 cases pass their length of 4,
// because a plain literal would end at its zero byte: the little-endian one after 3 bytes, the
// big-endian one after 2.
INSTANTIATE_TEST_SUITE_P(
    Table, DetectEncoding,
    ::testing::Values(EncodingCase{"utf8", "\xEF\xBB\xBFx", TextEncoding::UTF8},
                      EncodingCase{"utf8-mark-only", "\xEF\xBB\xBF", TextEncoding::UTF8},
                      EncodingCase{"broken-utf8-mark", "\xEF\xBB", TextEncoding::Default},
                      EncodingCase{"utf16le", std::string("\xFF\xFE\x41\x00", 4), TextEncoding::UTF16LE},
                      EncodingCase{"utf16be", std::string("\xFE\xFF\x00\x41", 4), TextEncoding::UTF16BE},
                      EncodingCase{"ff-alone", "\xFF", TextEncoding::Default},
                      EncodingCase{"fe-fe", "\xFE\xFE", TextEncoding::Default},
                      EncodingCase{"plain", "abc", TextEncoding::Default},
                      EncodingCase{"empty", "", TextEncoding::Default}));

TEST(DetectEncodingOfMissing, IsDefault) {
    TempFolder folder;
    EXPECT_EQ(FileSystem::DetectEncoding(folder / "missing"), TextEncoding::Default);
    // A folder gives Default too, so that answer does not show that the path could be read as a
    // file.
    EXPECT_EQ(FileSystem::DetectEncoding(orb::NarrowToWide(folder.path().string())), TextEncoding::Default);
}

TEST(TemporaryFilePath, CreatesNewEmptyFiles) {
    const std::wstring first = FileSystem::TemporaryFilePath();
    // Asked for while the first file still exists, so the two names must differ.
    const std::wstring second = FileSystem::TemporaryFilePath();
    ASSERT_FALSE(first.empty());
    EXPECT_NE(first, second);
    for (const std::wstring& path : {first, second}) {
        EXPECT_TRUE(std::filesystem::is_regular_file(orb::WideToNarrow(path)));
        EXPECT_EQ(FileSystem::Size(path), 0);
        EXPECT_TRUE(orb::String::startsWith(FileSystem::BaseName(path), L"tmp"));
        // The function creates the file and leaves it to the caller, so the test has to delete
        // both. The checks above are EXPECT and not ASSERT, so a failed one does not skip this.
        FileSystem::Remove(path);
    }
}

TEST_F(FileSystemTest, LastWriteTimeIsLocalTime) {
    WriteBytes(folder / "f", "x");
    const std::string native = orb::WideToNarrow(folder / "f");
    // 2014-05-01 00:00:00 UTC plus 123 ms.
    const timespec times[2] = {{1398902400, 123000000}, {1398902400, 123000000}};
    // Sets the access and the modification time to the same moment; 123000000 nanoseconds are the
    // 123 ms checked below.
    ASSERT_EQ(::utimensat(AT_FDCWD, native.c_str(), times, 0), 0);
    const auto time = FileSystem::LastWriteTime(folder / "f");
    // Must be an ASSERT, because the value is dereferenced below.
    ASSERT_TRUE(time.has_value());
    // The reference: date(1) in the same time zone.
    const std::string expected = CommandOutput("date -d @1398902400 '+%Y %-m %-d %-H %-M %-S'");
    const std::string actual = orb::WideToNarrow(orb::Format(time->year, L' ', time->month, L' ', time->day, L' ',
                                                             time->hour, L' ', time->minute, L' ', time->second)) +
        "\n";
    EXPECT_EQ(actual, expected);
    // Compared separately, since the output of date above stops at whole seconds.
    EXPECT_EQ(time->millisecond, 123);
    EXPECT_FALSE(FileSystem::LastWriteTime(folder / "missing").has_value());
}

} // namespace
