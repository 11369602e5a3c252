// The crash-recovery copy: written while there is unsaved work, at most once per interval, read
// back at the next start, removed when the work is safe.

#include "RecoveryCopy.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

#include "Orbel/Text.hpp"
#include "filesystem/TempFolder.hpp"

namespace {

using orb::Color;
using orb::Image;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

// A small picture of one colour, told apart by its red value.
Image Picture(std::uint8_t mark) { return Image(3, 2, Color(mark, 90, 200, 255)); }

TEST(RecoveryCopy, WrittenAtMostOncePerIntervalWhileThereIsUnsavedWork) {
    orbtest::TempFolder folder;
    const std::wstring where = orb::NarrowToWide((folder.path() / "state" / "tessel").string());
    tessel::RecoveryCopy copy(where, std::chrono::seconds(30));
    EXPECT_EQ(copy.path(), where + L"/recovery.png");
    const Clock::time_point start{};

    copy.update(Picture(1), 1, false, start);
    copy.waitForWrite();
    EXPECT_TRUE(copy.leftOver().picture.isEmpty()) << "nothing unsaved, nothing written";

    copy.update(Picture(2), 2, true, start);
    copy.waitForWrite();
    EXPECT_EQ(copy.leftOver().picture, Picture(2)) << "the first change is copied at once (its folder made)";

    copy.update(Picture(3), 3, true, start + std::chrono::seconds(29));
    copy.waitForWrite();
    EXPECT_EQ(copy.leftOver().picture, Picture(2)) << "within the interval the copy waits";

    copy.update(Picture(3), 3, true, start + std::chrono::seconds(30));
    copy.waitForWrite();
    EXPECT_EQ(copy.leftOver().picture, Picture(3));

    EXPECT_EQ(copy.leftOver().source, L"") << "a new picture";
    const std::wstring source = L"/home/user/絵/" + orb::NarrowToWide("\xff") + L"picture.png";
    copy.setSource(source);
    copy.update(Picture(5), 5, true, start + std::chrono::seconds(60));
    copy.waitForWrite();
    EXPECT_EQ(copy.leftOver().picture, Picture(5));
    EXPECT_EQ(copy.leftOver().source, source) << "the file it belongs to, bytes that are not UTF-8 kept";

    copy.remove();
    EXPECT_FALSE(fs::exists(folder.path() / "state" / "tessel" / "recovery.png"));
    EXPECT_FALSE(fs::exists(folder.path() / "state" / "tessel" / "recovery-source"));
    EXPECT_TRUE(copy.leftOver().picture.isEmpty());

    copy.update(Picture(4), 4, true, start + std::chrono::seconds(31));
    copy.waitForWrite();
    EXPECT_EQ(copy.leftOver().picture, Picture(4)) << "after the work was safe, the next change is copied at once";
}

TEST(RecoveryCopy, TheFolderFollowsXdgStateHome) {
    const char* old = std::getenv("XDG_STATE_HOME");
    const std::string saved = old != nullptr ? old : "";
    ::setenv("XDG_STATE_HOME", "/var/lib/someone/state", 1);
    EXPECT_EQ(tessel::RecoveryFolder(), L"/var/lib/someone/state/tessel");
    ::setenv("XDG_STATE_HOME", "relative", 1);
    ::setenv("HOME", std::getenv("HOME") != nullptr ? std::getenv("HOME") : "/root", 1);
    EXPECT_EQ(tessel::RecoveryFolder(), orb::NarrowToWide(std::getenv("HOME")) + L"/.local/state/tessel");
    old != nullptr ? ::setenv("XDG_STATE_HOME", saved.c_str(), 1) : ::unsetenv("XDG_STATE_HOME");
}

} // namespace
