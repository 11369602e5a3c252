// The crash-recovery copy: written while there is unsaved work, at most once per interval, read
// back at the next start, removed when the work is safe; one copy for every running Tessel.

#include "RecoveryCopy.hpp"
#include "RecoveryFile.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>

#include "Orbel/Text.hpp"
#include "filesystem/TempFolder.hpp"

namespace {

using orb::Color;
using orb::Image;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

// A small picture of one colour, told apart by its red value.
Image Picture(std::uint8_t mark) { return Image(3, 2, Color(mark, 90, 200, 255)); }

// Reads the file at the copy's path directly, so the tests see what is on disk and not what the
// object remembers.
tessel::RecoveredWork Read(const tessel::RecoveryCopy& copy) {
    return tessel::ReadRecoveryFile(orb::WideToNarrow(copy.path()));
}

// Directory iteration has no fixed order, so the names are sorted before they are compared.
std::vector<std::string> Files(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(RecoveryCopy, WrittenAtMostOncePerIntervalWhileThereIsUnsavedWork) {
    orbtest::TempFolder folder;
    const std::wstring where = orb::NarrowToWide((folder.path() / "state" / "tessel").string());
    // The folder does not exist yet, nor does its parent "state"; the first write has to make
    // both.
    tessel::RecoveryCopy copy(where, std::chrono::seconds(30));
    EXPECT_TRUE(copy.path().starts_with(where + L"/recovery-")) << orb::WideToNarrow(copy.path());
    EXPECT_TRUE(copy.path().ends_with(L".png"));
    // Times are handed to update() as arguments, so the test steps through a minute of intervals
    // without sleeping.
    const Clock::time_point start{};

    copy.update(Picture(1), 1, false, start);
    // The write may still be under way when update() returns, so each check of the file has to
    // wait for it first.
    copy.waitForWrite();
    EXPECT_TRUE(Read(copy).picture.isEmpty()) << "nothing unsaved, nothing written";

    copy.update(Picture(2), 2, true, start);
    copy.waitForWrite();
    EXPECT_EQ(Read(copy).picture, Picture(2)) << "the first change is copied at once (its folder made)";

    // The last write was at 0 s, so at 29 s the 30 s interval has not passed and the file keeps
    // picture 2. The same picture offered again at 30 s is written.
    copy.update(Picture(3), 3, true, start + std::chrono::seconds(29));
    copy.waitForWrite();
    EXPECT_EQ(Read(copy).picture, Picture(2)) << "within the interval the copy waits";

    copy.update(Picture(3), 3, true, start + std::chrono::seconds(30));
    copy.waitForWrite();
    EXPECT_EQ(Read(copy).picture, Picture(3));

    EXPECT_EQ(Read(copy).source, L"") << "a new picture";
    // The lone byte 0xFF is not valid UTF-8. It has to survive the way to a wide string, into the
    // file and back, or the recovered work would point to a different file.
    const std::wstring source = L"/home/user/絵/" + orb::NarrowToWide("\xff") + L"picture.png";
    copy.setSource(source);
    copy.update(Picture(5), 5, true, start + std::chrono::seconds(60));
    copy.waitForWrite();
    EXPECT_EQ(Read(copy).picture, Picture(5));
    EXPECT_EQ(Read(copy).source, source) << "the file it belongs to, bytes that are not UTF-8 kept";

    copy.remove();
    EXPECT_FALSE(fs::exists(orb::WideToNarrow(copy.path())));
    EXPECT_TRUE(Read(copy).picture.isEmpty());

    // The last write was at 60 s and this call says 31 s, so counting from that write would hold
    // it back. It is written because remove() also ends the waiting interval.
    copy.update(Picture(4), 4, true, start + std::chrono::seconds(31));
    copy.waitForWrite();
    EXPECT_EQ(Read(copy).picture, Picture(4)) << "after the work was safe, the next change is copied at once";

    // No waitForWrite() follows: writeNow() has finished with the file when it returns, and its
    // result tells whether that worked.
    EXPECT_TRUE(copy.writeNow(Picture(6), 6)) << "written at once, whatever the interval";
    EXPECT_EQ(Read(copy).picture, Picture(6));
}

// Both copies share one folder but have a file each. A copy whose owner still runs is not a
// left-over one, whichever side asks.
TEST(RecoveryCopy, TwoRunningCopiesNeitherOfferNorRemoveTheOthersWork) {
    orbtest::TempFolder folder;
    const std::wstring where = folder / "tessel";
    tessel::RecoveryCopy first(where);
    first.setSource(L"/pictures/first.png");
    first.update(Picture(1), 1, true);
    first.waitForWrite();
    {
        tessel::RecoveryCopy second(where);
        EXPECT_NE(second.path(), first.path());
        EXPECT_FALSE(second.takeLeftOver().has_value()) << "the first copy's owner still runs";
        second.setSource(L"/pictures/second.png");
        second.update(Picture(2), 2, true);
        second.waitForWrite();
        EXPECT_FALSE(first.takeLeftOver().has_value());
        // Removes the second copy's own file only; the checks after it show the first copy's
        // picture and source untouched.
        second.remove(); // saved
        EXPECT_EQ(Read(first).picture, Picture(1));
        EXPECT_EQ(Read(first).source, L"/pictures/first.png");
    } // a normal end
    EXPECT_EQ(Read(first).picture, Picture(1));
    // The second copy is gone by now and the first is still held, so a third start in the same
    // folder finds nothing to offer.
    tessel::RecoveryCopy third(where);
    EXPECT_FALSE(third.takeLeftOver().has_value());
}

TEST(RecoveryCopy, CopiesOfEndedRunsAreOfferedNewestFirstEachOnceAndHeldWhileOffered) {
    orbtest::TempFolder folder;
    const std::wstring where = folder / "tessel";
    // Plays one run that ends with unsaved work: the copy object is destroyed at the end of the
    // lambda without remove(), which leaves its file behind.
    const auto leave = [&where](std::uint8_t mark, const std::wstring& source, fs::file_time_type when) {
        tessel::RecoveryCopy run(where);
        run.setSource(source);
        run.update(Picture(mark), mark, true);
        run.waitForWrite();
        // The file times are set by hand, an hour apart, because two files written within moments
        // of each other would give no dependable newest-first order.
        fs::last_write_time(orb::WideToNarrow(run.path()), when);
    }; // ends without making its work safe: the copy stays
    const fs::file_time_type now = fs::file_time_type::clock::now();
    leave(1, L"/pictures/older.png", now - std::chrono::hours(2));
    leave(2, L"/pictures/newer.png", now - std::chrono::hours(1));

    tessel::RecoveryCopy start(where);
    std::optional<tessel::LeftOverCopy> newer = start.takeLeftOver();
    ASSERT_TRUE(newer.has_value());
    EXPECT_EQ(newer->picture, Picture(2));
    EXPECT_EQ(newer->source, L"/pictures/newer.png") << "the picture and its file come together";
    {
        // The newer copy is still held by the first start, so this one gets the older. It is not
        // discarded here, so leaving the block gives it up and the first start can take it below.
        tessel::RecoveryCopy otherStart(where);
        std::optional<tessel::LeftOverCopy> other = otherStart.takeLeftOver();
        ASSERT_TRUE(other.has_value());
        EXPECT_EQ(other->picture, Picture(1)) << "the copy being offered elsewhere is passed over";
    }
    std::optional<tessel::LeftOverCopy> older = start.takeLeftOver();
    ASSERT_TRUE(older.has_value());
    EXPECT_EQ(older->picture, Picture(1));
    EXPECT_EQ(older->source, L"/pictures/older.png");
    // Both copies are still on disk at this point, since discard() comes later; having been taken
    // is enough to keep them from being offered again.
    EXPECT_FALSE(start.takeLeftOver().has_value()) << "each is offered once";

    newer->discard();
    older->discard();
    // The lock has the name of the picture file with the extension .lock. start has written no
    // picture, so its lock is the only file, and the locks of the ended runs must be gone too.
    EXPECT_EQ(Files(folder.path() / "tessel"),
              std::vector<std::string>{
                  fs::path(orb::WideToNarrow(start.path())).replace_extension(".lock").filename().string()})
        << "only the running copy's lock is left";
}

// This layout keeps the picture and its path in two files with fixed names, unlike the single file
// written now, so discard() has to delete both.
TEST(RecoveryCopy, TheCopyOfAnEarlierVersionIsOfferedOnce) {
    orbtest::TempFolder folder;
    const fs::path state = folder.path() / "tessel";
    fs::create_directories(state);
    ASSERT_TRUE(Picture(7).save(orb::NarrowToWide((state / "recovery.png").string())));
    std::ofstream(state / "recovery-source") << "/pictures/old.png";

    {
        tessel::RecoveryCopy start(orb::NarrowToWide(state.string()));
        std::optional<tessel::LeftOverCopy> left = start.takeLeftOver();
        ASSERT_TRUE(left.has_value());
        EXPECT_EQ(left->picture, Picture(7));
        EXPECT_EQ(left->source, L"/pictures/old.png");
        left->discard();
        EXPECT_FALSE(fs::exists(state / "recovery.png"));
        EXPECT_FALSE(fs::exists(state / "recovery-source"));
    }
    // Built after the first start has ended, so an empty answer means the files are gone and not
    // merely held by another copy.
    tessel::RecoveryCopy next(orb::NarrowToWide(state.string()));
    EXPECT_FALSE(next.takeLeftOver().has_value());
}

TEST(RecoveryCopy, APictureAndItsFileAreOneFileThatDecodesAsPng) {
    orbtest::TempFolder folder;
    const std::string path = (folder.path() / "copy.png").string();
    // Two bytes that are not UTF-8 and a space check that the path is stored byte for byte.
    const std::string source = "/pictures/\xff\xfe name.png";
    // The second path is the temporary file used while writing; nothing may be left of it after
    // success.
    ASSERT_TRUE(tessel::WriteRecoveryFile(path, path + ".tmp", Picture(9), source));
    EXPECT_FALSE(fs::exists(path + ".tmp"));
    EXPECT_EQ(Image::load(orb::NarrowToWide(path)), Picture(9)) << "a PNG decoder passes over the path";
    const tessel::RecoveredWork work = tessel::ReadRecoveryFile(path);
    EXPECT_EQ(work.picture, Picture(9));
    EXPECT_EQ(orb::WideToNarrow(work.source), source);

    ASSERT_TRUE(tessel::WriteRecoveryFile(path, path + ".tmp", Picture(10), ""));
    EXPECT_EQ(tessel::ReadRecoveryFile(path).picture, Picture(10));
    EXPECT_EQ(tessel::ReadRecoveryFile(path).source, L"") << "replaced whole, the old path with it";
}

TEST(RecoveryCopy, TheFolderFollowsXdgStateHome) {
    const char* old = std::getenv("XDG_STATE_HOME");
    // The value is copied because the pointer from getenv may no longer be valid after the setenv
    // below.
    const std::string saved = old != nullptr ? old : "";
    ::setenv("XDG_STATE_HOME", "/var/lib/someone/state", 1);
    EXPECT_EQ(tessel::RecoveryFolder(), L"/var/lib/someone/state/tessel");
    ::setenv("XDG_STATE_HOME", "relative", 1);
    ::setenv("HOME", std::getenv("HOME") != nullptr ? std::getenv("HOME") : "/root", 1);
    // A relative XDG_STATE_HOME is passed over, and the folder falls back to .local/state under
    // the home folder.
    EXPECT_EQ(tessel::RecoveryFolder(), orb::NarrowToWide(std::getenv("HOME")) + L"/.local/state/tessel");
    // Puts the environment back for the tests that follow, telling a variable that was unset from
    // one that was set. The checks above are EXPECT and not ASSERT, so this line is reached even
    // when they fail.
    old != nullptr ? ::setenv("XDG_STATE_HOME", saved.c_str(), 1) : ::unsetenv("XDG_STATE_HOME");
}

} // namespace
