// Paths are bytes: folder and file names that are not UTF-8 come back unchanged from every path
// function and are written under their own bytes.

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "FileSystem/ReplacingFile.hpp"
#include "Orbel/FileSystem.hpp"
#include "TempFolder.hpp"

using namespace orbtest;

namespace {

// One file name to try. The description goes into failure messages, because the bytes themselves
// may not be printable.
struct Name {
    const char* description;
    std::string bytes;
};

// The first three are not valid UTF-8: a lead byte with nothing after it, a sequence that starts
// with a continuation byte, and a three-byte character missing its last byte. The fourth is valid
// and serves as the control.
const Name Names[] = {
    {"Latin-1", "caf\xE9"},
    {"Shift_JIS", "\x83\x65\x83\x58\x83\x67"},
    {"UTF-8 cut short", "a\xE3\x81"},
    {"UTF-8", "\xE6\x97\xA5\xE6\x9C\xAC"},
};

// Asks stat() directly with the raw bytes, so the check does not depend on the path conversion
// being tested. A missing file gives false.
bool IsRegularFile(const std::string& nativePath) {
    struct stat info {};
    return ::stat(nativePath.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Returns an empty string on failure, which cannot equal the folder the test expects.
std::string WorkingDirectoryBytes() {
    char buffer[4096];
    return ::getcwd(buffer, sizeof buffer) != nullptr ? std::string(buffer) : std::string();
}

TEST(NonUtf8Paths, CurrentPathFullPathAndSavingKeepEveryByte) {
    for (const Name& name : Names) {
        TempFolder folder;
        const std::string folderBytes = folder.path().string() + "/" + name.bytes;
        ASSERT_EQ(::mkdir(folderBytes.c_str(), 0755), 0) << name.description;
        // The folder must exist before this. The assertion below confirms the change, since the
        // relative paths that follow depend on it.
        CurrentDirectory inside(folderBytes);
        ASSERT_EQ(WorkingDirectoryBytes(), folderBytes);

        const std::wstring current = orb::FileSystem::CurrentPath();
        ASSERT_FALSE(current.empty()) << name.description;
        EXPECT_EQ(orb::WideToNarrow(current), folderBytes) << name.description;

        const std::wstring file = orb::NarrowToWide(name.bytes + ".png");
        const std::wstring full = orb::FileSystem::FullPath(file);
        EXPECT_EQ(orb::WideToNarrow(full), folderBytes + "/" + name.bytes + ".png") << name.description;
        EXPECT_EQ(orb::FileSystem::ParentPath(file), current) << name.description;

        // Relative and absolute saves both land in this folder under the same bytes.
        ASSERT_TRUE(orb::WriteFileReplacing(file, "relative", 8)) << name.description;
        EXPECT_TRUE(IsRegularFile(folderBytes + "/" + name.bytes + ".png")) << name.description;
        EXPECT_TRUE(orb::FileSystem::Exists(full));
        ASSERT_TRUE(orb::WriteFileReplacing(full, "absolute", 8)) << name.description;
        EXPECT_EQ(ReadBytes(full), "absolute") << name.description;
        // The size of a folder is the sum of its files. Both saves wrote 8 bytes, so 8 means that
        // the second replaced the first; a second file under different bytes would give 16.
        EXPECT_EQ(orb::FileSystem::Size(current), 8) << name.description;
    }
}

TEST(NonUtf8Paths, LongNameWithForeignBytesSaves) {
    TempFolder folder;
    std::string name;
    while (name.size() < 240)
        name += "\xE9\x83";
    // The loop adds two bytes at a time and stops at 240. With the extension, 11 bytes remain
    // below the usual Linux limit of 255 for one name, which leaves little room for a save that
    // adds a suffix for a temporary file.
    name.resize(240);
    name += ".png"; // 244 bytes
    const std::wstring path = orb::NarrowToWide(folder.path().string() + "/" + name);
    ASSERT_TRUE(orb::WriteFileReplacing(path, "x", 1));
    EXPECT_TRUE(IsRegularFile(folder.path().string() + "/" + name));
}

} // namespace
