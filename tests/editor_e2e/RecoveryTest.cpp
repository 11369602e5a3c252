// Crash recovery: unsaved work is copied to the state folder while Tessel runs; after the
// program was killed, the next start offers the copy back, as changes of the file it came from.

#include <gtest/gtest.h>

#include <signal.h>

#include <memory>
#include <string>
#include <vector>
#include <thread>

#include "TesselSession.hpp"

namespace tessel_e2e {
namespace {

// The recovery copies in the state folder: one "recovery-<process>-<time>.png" per running copy
// of Tessel.
std::vector<fs::path> CopiesIn(const fs::path& state) {
    std::vector<fs::path> copies;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(state / "tessel", ignored)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("recovery-") && name.ends_with(".png")) {
            copies.push_back(entry.path());
        }
    }
    return copies;
}

// Waits until the state folder holds a copy showing `expected` (the copy is written within the
// recovery interval, 30 s, of the change); that copy, or an empty path.
// Answers Yes to the recovery question and waits for the restored picture; the keyboard went
// to the question, and with no window manager it stays there, so the window takes it back.
bool TakeOfferedWork(TesselSession& tessel) {
    if (!tessel.answerBox("Tessel", "alt+y", false) ||
        !tessel.waitForCanvas(std::chrono::steady_clock::now() + std::chrono::seconds(60))) {
        return false;
    }
    tessel.focus();
    return true;
}

fs::path WaitForCopy(const fs::path& state, const Picture& expected) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (std::chrono::steady_clock::now() < deadline) {
        for (const fs::path& copy : CopiesIn(state)) {
            if (Decode(copy) == expected) {
                return copy;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    return {};
}

// A state folder of the test's own, removed however the test ends.
class StateFolder {
public:
    explicit StateFolder(const std::string& name)
        : m_path(fs::temp_directory_path() / ("tessel-state-" + std::to_string(getpid()) + "-" + name)) {
        fs::create_directories(m_path);
    }
    ~StateFolder() {
        std::error_code ignored;
        fs::remove_all(m_path, ignored);
    }
    const fs::path& path() const { return m_path; }

private:
    fs::path m_path;
};

TEST(Recovery, AStrokeSurvivesSigkillAndIsOfferedAtTheNextStart) {
    const StateFolder folder("sigkill");
    const fs::path& state = folder.path();
    const std::string stroke = LineOp(20, 100, 100, 30, 3);
    const fs::path picture = state / "kept.png";
    MakePicture(picture, {}); // white, 128 × 128
    {
        SessionOptions options;
        options.stateHome = state;
        options.arguments = {picture.string()};
        options.canvasWidth = options.canvasHeight = 384; // shown at its fit zoom, 3
        TesselSession tessel(options);
        ASSERT_TRUE(tessel.ready()) << tessel.output();
        ASSERT_TRUE(tessel.zoomBackToOne(128, 128));
        tessel.tap("Right", 2);
        tessel.drag({tessel.atCanvas(20, 100), tessel.atCanvas(100, 30)});
        ASSERT_FALSE(WaitForCopy(state, ExpectedCanvas({stroke})).empty());
        ASSERT_EQ(tessel.kill(SIGKILL), 128 + SIGKILL);
    }
    {
        SessionOptions options;
        options.stateHome = state;
        options.questionAtStart = true;
        TesselSession tessel(options);
        ASSERT_TRUE(tessel.ready()) << tessel.output();
        ASSERT_TRUE(TakeOfferedWork(tessel));
        EXPECT_EQ(tessel.grabCanvas(), ExpectedCanvas({stroke}));
        EXPECT_EQ(tessel.title(), "*kept.png - Tessel") << "restored work is unsaved work of the file it came from";
        tessel.send("Escape");
        ASSERT_TRUE(tessel.answerBox("Tessel", "alt+n", false));
        EXPECT_EQ(tessel.waitForExit(30000), 0) << tessel.output();
        EXPECT_TRUE(CopiesIn(state).empty()) << "a normal end removes the copy";
    }
}

TEST(Recovery, EveryRunningCopyKeepsItsOwnWorkAndOffersOnlyWorkOfEndedRuns) {
    const StateFolder folder("two");
    const fs::path& state = folder.path();
    const std::string firstStroke = LineOp(20, 100, 100, 30, 1);
    const fs::path picture = state / "kept.png";
    MakePicture(picture, {});

    SessionOptions firstOptions;
    firstOptions.stateHome = state;
    firstOptions.arguments = {picture.string()};
    firstOptions.canvasWidth = firstOptions.canvasHeight = 384; // shown at its fit zoom, 3
    TesselSession first(firstOptions);
    ASSERT_TRUE(first.ready()) << first.output();
    ASSERT_TRUE(first.zoomBackToOne(128, 128));
    first.drag({first.atCanvas(20, 100), first.atCanvas(100, 30)});
    const fs::path firstCopy = WaitForCopy(state, ExpectedCanvas({firstStroke}));
    ASSERT_FALSE(firstCopy.empty());
    {
        // A second copy, as the desktop entry starts one per file: the first one's live work is
        // not lost work, and saving or ending here leaves it alone.
        SessionOptions options;
        options.stateHome = state;
        options.questionAtStart = true;
        TesselSession second(options);
        ASSERT_TRUE(second.ready()) << second.output();
        EXPECT_EQ(second.dialogOrFrame("Tessel"), "") << "no question about the other copy's work";
        EXPECT_EQ(second.dialogOrFrame("Tessel"), "");
        ASSERT_TRUE(second.waitForCanvas(std::chrono::steady_clock::now() + std::chrono::seconds(60)));
        second.focus();
        second.drag({second.atCanvas(10, 10), second.atCanvas(120, 120)});
        ASSERT_TRUE(second.saveAs(second.folder() / "second.png"));
        second.send("Escape");
        EXPECT_EQ(second.waitForExit(30000), 0) << second.output();
    }
    EXPECT_EQ(CopiesIn(state), std::vector<fs::path>{firstCopy});
    EXPECT_EQ(Decode(firstCopy), ExpectedCanvas({firstStroke}));
    ASSERT_EQ(first.kill(SIGKILL), 128 + SIGKILL);

    SessionOptions options;
    options.stateHome = state;
    options.questionAtStart = true;
    TesselSession third(options);
    ASSERT_TRUE(third.ready()) << third.output();
    ASSERT_TRUE(TakeOfferedWork(third));
    EXPECT_EQ(third.grabCanvas(), ExpectedCanvas({firstStroke}));
    EXPECT_EQ(third.title(), "*kept.png - Tessel") << "the picture comes with the name of its own file";
}

TEST(Recovery, TheQuestionComesOnceTheWindowShowsItsFirstFrame) {
    const StateFolder folder("first-frame");
    const fs::path& state = folder.path();
    // Work left by an earlier version, in its form.
    fs::create_directories(state / "tessel");
    MakePicture(state / "tessel" / "recovery.png", {LineOp(5, 5, 60, 60, 2)});

    SessionOptions options;
    options.stateHome = state;
    options.questionAtStart = true;
    TesselSession tessel(options);
    ASSERT_TRUE(tessel.ready()) << tessel.output();
    ASSERT_NE(tessel.dialogOrFrame("Tessel"), "") << "the question";
    // The top right corner of the window is far from the question, which is centred on it, and
    // from the tool panel at the left edge.
    const std::vector<std::uint32_t> corner = tessel.coloursIn(tessel.clientWidth() - 8, 0, 8, 8);
    EXPECT_EQ(corner, std::vector<std::uint32_t>{0x808080FF}) << "the window shows its grey background, not black";
    ASSERT_TRUE(tessel.answerBox("Tessel", "alt+n", false));
    ASSERT_TRUE(tessel.waitForCanvas(std::chrono::steady_clock::now() + std::chrono::seconds(60)));
    EXPECT_FALSE(fs::exists(state / "tessel" / "recovery.png")) << "declined, it goes";
}

} // namespace
} // namespace tessel_e2e
