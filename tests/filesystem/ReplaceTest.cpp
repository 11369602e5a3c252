// Replacing a user's file against the real file system: long names, symbolic links, kept
// permissions and owners, a folder that takes no new file, a full disk, entries that are no
// regular file.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "ChildProcess.hpp"
#include "FileSystem/ReplacingFile.hpp"
#include "Orbel/FileSystem.hpp"
#include "TempFolder.hpp"

namespace fs = std::filesystem;
using namespace orbtest;

namespace {

// The byte count travels with the pointer, so contents may hold zero bytes.
bool Save(const std::wstring& path, const std::string& bytes) {
    return orb::WriteFileReplacing(path, bytes.data(), bytes.size());
}

// Names in the folder other than the ones expected: a temporary file left behind shows here.
std::vector<std::string> Leftovers(const fs::path& folder, const std::vector<std::string>& expected) {
    std::vector<std::string> extra;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (std::find(expected.begin(), expected.end(), name) == expected.end())
            extra.push_back(name);
    }
    return extra;
}

// Masking with 07777 drops the file type and keeps the permission, set-id and sticky bits: 0100640
// becomes 0640. If stat fails, info keeps its zeros and the result is 0, which matches none of the
// modes the tests expect.
mode_t ModeOf(const fs::path& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_mode & 07777;
}

std::string Wide(const std::wstring& text) { return orb::WideToNarrow(text); }

TEST(ReplacingFile, NamesUpToTheLengthLimitSave) {
    // Common Linux file systems limit a name to 255 bytes. A temporary name made by adding six
    // characters to a name of 250 would reach 256 and could not be created, so the long names show
    // whether the temporary name stays within the limit.
    for (const std::size_t length : {std::size_t{244}, std::size_t{250}, std::size_t{255}}) {
        TempFolder folder;
        const std::string name = std::string(length - 4, 'n') + ".png";
        WriteBytes(folder / name, "old");
        ASSERT_TRUE(Save(folder / name, "new contents")) << length;
        EXPECT_EQ(ReadBytes(folder / name), "new contents") << length;
        EXPECT_TRUE(Leftovers(folder.path(), {name}).empty()) << length;
    }
}

TEST(ReplacingFile, SymbolicLinksLeadToTheFileThatIsReplaced) {
    struct Case {
        const char* description;
        const char* link; // created in the folder, pointing at `points`
        const char* points;
        const char* through; // an extra link to `link`, or nullptr
    };
    const Case cases[] = {
        {"relative link", "link.png", "real.png", nullptr},
        {"link into a sub-folder", "link.png", "sub/real.png", nullptr},
        {"link to a link", "first.png", "real.png", "second.png"},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        fs::create_directories(folder.path() / "sub");
        const fs::path real = folder.path() / c.points;
        WriteBytes(orb::NarrowToWide(real.string()), "old");
        fs::create_symlink(c.points, folder.path() / c.link);
        std::string saved = c.link;
        if (c.through != nullptr) {
            fs::create_symlink(c.link, folder.path() / c.through);
            saved = c.through;
        }
        ASSERT_TRUE(Save(folder / saved, "new")) << c.description;
        // A rename onto the link's own path would leave a regular file there and the old bytes in
        // the target. So the link must still be a link with the same text, and the new bytes must
        // be in the real file. In the chain of two links it is first.png that is checked.
        EXPECT_TRUE(fs::is_symlink(folder.path() / c.link)) << c.description;
        EXPECT_EQ(fs::read_symlink(folder.path() / c.link), c.points) << c.description;
        EXPECT_EQ(ReadBytes(orb::NarrowToWide(real.string())), "new") << c.description;
    }
}

TEST(ReplacingFile, DanglingLinkCreatesItsTarget) {
    TempFolder folder;
    fs::create_symlink("made.png", folder.path() / "link.png");
    ASSERT_TRUE(Save(folder / "link.png", "new"));
    EXPECT_TRUE(fs::is_symlink(folder.path() / "link.png"));
    EXPECT_EQ(ReadBytes(folder / "made.png"), "new");
}

TEST(ReplacingFile, PermissionBitsAreKept) {
    // 0444 gives nobody the write bit, yet the save succeeds: putting a new file in place of an
    // old one needs write permission on the folder, not on the file.
    for (const mode_t mode : {mode_t{0640}, mode_t{0600}, mode_t{0755}, mode_t{0444}}) {
        TempFolder folder;
        WriteBytes(folder / "a.png", "old");
        ::chmod((folder.path() / "a.png").c_str(), mode);
        ASSERT_TRUE(Save(folder / "a.png", "new")) << std::oct << mode;
        EXPECT_EQ(ModeOf(folder.path() / "a.png"), mode) << std::oct << mode;
    }
}

TEST(ReplacingFile, NewFileTakesTheUsualModeAndMissingFoldersAreMade) {
    TempFolder folder;
    // A fixed umask makes the result independent of who runs the test: 0666 without 022 is 0644.
    // It holds for the whole process, so it is put back before the first assertion, which could
    // otherwise leave the test early with the changed mask.
    const mode_t previous = ::umask(022);
    const bool saved = Save(folder / "x/y/new.png", "new");
    ::umask(previous);
    ASSERT_TRUE(saved);
    EXPECT_EQ(ModeOf(folder.path() / "x/y/new.png"), 0644u);
}

TEST(ReplacingFile, OwnerAndGroupAreKeptWhereAllowed) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root may give a file to another owner";
    TempFolder folder;
    WriteBytes(folder / "a.png", "old");
    ASSERT_EQ(::chown((folder.path() / "a.png").c_str(), 1234, 2345), 0);
    ASSERT_TRUE(Save(folder / "a.png", "new"));
    struct stat info {};
    ::stat((folder.path() / "a.png").c_str(), &info);
    EXPECT_EQ(info.st_uid, 1234u);
    EXPECT_EQ(info.st_gid, 2345u);
}

// A folder the process may not add to: as root the test gives up root in a child process.
class ReadOnlyFolder : public ::testing::Test {
protected:
    // The file is written before the folder loses its write bits, since an ordinary owner could
    // not add it afterwards. As root, both are handed to NobodyId, so that the owner bits of 0555
    // and 0640 are the ones that apply to that user.
    void SetUp() override {
        WriteBytes(folder / "a.png", "old contents");
        if (::geteuid() == 0) {
            ::chown(folder.path().c_str(), NobodyId, NobodyId);
            ::chown((folder.path() / "a.png").c_str(), NobodyId, NobodyId);
        }
        ::chmod((folder.path() / "a.png").c_str(), 0640);
        ::chmod(folder.path().c_str(), 0555);
    }
    // Removing an entry needs write permission on its folder, so the owner gets it back before the
    // folder member is destroyed.
    void TearDown() override { ::chmod(folder.path().c_str(), 0755); }
    TempFolder folder;
};

TEST_F(ReadOnlyFolder, WritableFileIsRewrittenInPlaceAndTheLogSaysSo) {
    const std::wstring path = folder / "a.png";
    ::testing::internal::CaptureStderr();
    // CaptureStderr redirects the file descriptor, so the child's messages are caught too. The
    // lambda's number comes back as the result: 0 for a saved file, 1 for a failed one.
    const int result = RunInChild({.unprivileged = true}, [&] { return Save(path, "new") ? 0 : 1; });
    const std::string log = ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(result, 0) << log;
    // Also shows that the old file was cut to length: three bytes laid over "old contents" without
    // that would read "new contents".
    EXPECT_EQ(ReadBytes(path), "new");
    EXPECT_EQ(ModeOf(folder.path() / "a.png"), 0640u);
    EXPECT_NE(log.find("[warning]"), std::string::npos) << log;
    EXPECT_NE(log.find(Wide(path)), std::string::npos) << log;
    EXPECT_TRUE(Leftovers(folder.path(), {"a.png"}).empty());
}

TEST_F(ReadOnlyFolder, ReadOnlyFileFailsNamingItAndStaysAsItWas) {
    const std::wstring path = folder / "a.png";
    ::chmod((folder.path() / "a.png").c_str(), 0440);
    ::testing::internal::CaptureStderr();
    // Both ways are closed: the folder at 0555 takes no temporary file, and 0440 takes away the
    // owner's right to write the file in place.
    const int result = RunInChild({.unprivileged = true}, [&] { return Save(path, "new") ? 0 : 1; });
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(result, 1) << log;
    EXPECT_EQ(ReadBytes(path), "old contents");
    EXPECT_NE(log.find("[fail]ファイル \"" + Wide(path) + "\" の保存に失敗しました。"), std::string::npos) << log;
}

TEST_F(ReadOnlyFolder, FullDiskLeavesTheFileInPlaceUntouched) {
    const std::wstring path = folder / "a.png";
    const std::string big(256 * 1024, 'x');
    // Rewriting in place is the way left here, and 256 KiB cannot fit under a limit of 64 KiB. The
    // old bytes are expected to outlive the attempt. The result is 0 for saved, 1 for a failure
    // with an error text, 2 for one without.
    const int result = RunInChild({.unprivileged = true, .fileSizeLimit = 64 * 1024}, [&] {
        return Save(path, big) ? 0 : (orb::FileSystem::LastSaveError().empty() ? 2 : 1);
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(ReadBytes(path), "old contents");
}

TEST(ReplacingFile, FullDiskLeavesTheOldFileAndNoTemporaryFile) {
    struct Case {
        const char* description;
        std::size_t size;
    };
    // Past the limit within the buffer (seen when it is written out) and in one large write.
    const Case cases[] = {{"buffered", 40 * 1024}, {"large write", 1024 * 1024}};
    for (const Case& c : cases) {
        TempFolder folder;
        const std::wstring path = folder / "a.png";
        WriteBytes(path, "old contents");
        ::testing::internal::CaptureStderr();
        const int result = RunInChild({.fileSizeLimit = 16 * 1024}, [&] {
            if (Save(path, std::string(c.size, 'x')))
                return 0;
            // The error text is read in the child, because that is the process in which the save
            // failed. 2 sets a wrong text apart from the expected one.
            return orb::FileSystem::LastSaveError() == L"ファイルが大きすぎます" ? 1 : 2;
        });
        const std::string log = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(result, 1) << c.description << log;
        EXPECT_EQ(ReadBytes(path), "old contents") << c.description;
        EXPECT_TRUE(Leftovers(folder.path(), {"a.png"}).empty()) << c.description;
        // The entry names the user's file, not the temporary one.
        EXPECT_NE(log.find("\"" + Wide(path) + "\" の保存に失敗しました。"), std::string::npos) << log;
        EXPECT_EQ(log.find(".tmp"), std::string::npos) << log;
    }
}

TEST(ReplacingFile, EntriesThatAreNoRegularFile) {
    TempFolder folder;
    fs::create_directories(folder.path() / "dir.png");
    EXPECT_FALSE(Save(folder / "dir.png", "new"));
    EXPECT_TRUE(fs::is_directory(folder.path() / "dir.png"));
    // A device is no file to save into: refused, and it stays what it is.
    EXPECT_FALSE(Save(L"/dev/null", "new"));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    // Writing to /dev/full fails in itself, so false alone would prove little. The file type check
    // is what shows that the device was not swapped for a regular file, which root could do in
    // /dev.
    EXPECT_FALSE(Save(L"/dev/full", "new"));
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
}

TEST(ReplacingFile, UncommittedReplacementLeavesNothing) {
    TempFolder folder;
    WriteBytes(folder / "a.png", "old");
    {
        orb::ReplacingFile file;
        ASSERT_TRUE(file.open(folder / "a.png"));
        // Nothing commits the replacement, so the end of the block destroys the object with seven
        // bytes written. The old file must stay whole and the temporary file must go.
        ASSERT_TRUE(file.write("partial", 7));
    }
    EXPECT_EQ(ReadBytes(folder / "a.png"), "old");
    EXPECT_TRUE(Leftovers(folder.path(), {"a.png"}).empty());
    {
        orb::ReplacingFile file;
        ASSERT_TRUE(file.open(folder / "b.png"));
    }
    EXPECT_FALSE(fs::exists(folder.path() / "b.png"));
}

} // namespace
