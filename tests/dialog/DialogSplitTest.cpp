// The dialog subsystem asked on this thread (as the main thread) and its dialogs shown on a fake
// window thread serving the request channel, with a scripted platform dialog.

#include <gtest/gtest.h>

#include <filesystem>

#include "Dialog/CDialog.hpp"
#include "Dialog/DialogFunctions.hpp"
#include "DialogTestDoubles.hpp"
#include "Orbel/Text.hpp"

namespace orb::test {
namespace {

// An arbitrary address that stands for the owner window; the tests compare it with the recorded
// options.
void* const kOwner = reinterpret_cast<void*>(0x5150);

platform::Color White() { return platform::Color{255, 255, 255, 255}; }

// A colour written as 0x00BBGGRR.
platform::Color Bgr(std::uint32_t value) {
    // The casts keep the low byte: 0x00123456 gives red 0x56, green 0x34 and blue 0x12, opaque.
    return platform::Color{static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
                           static_cast<std::uint8_t>(value >> 16), 255};
}

// Wires a CDialog to a scripted platform and to a loop thread that serves its requests. The test
// body plays the main thread: a dialog call posts a code through notifier, the loop runs the
// handler for it, and the answer comes back to the caller. Members are in dependency order, since
// the scripted dialogs hold calls by reference, and the dialog and the loop use notifier. script
// points to an object that dialog owns.
class DialogSplit : public ::testing::Test {
protected:
    DialogSplit() {
        auto platform = std::make_unique<ScriptedPlatformDialogs>(calls);
        // Kept before the move, since the dialog takes the ownership and the tests still have to
        // set answers.
        script = platform.get();
        dialog = std::make_unique<CDialog>(std::move(platform), &notifier);
        window = std::make_unique<FakeWindowThread>(notifier, [this](std::int32_t code) { return notifier.run(code); });
        // init runs on the loop's thread and has finished when the constructor returns, so a test
        // can open dialogs at once.
        window->runOnThread([this] { dialog->init(kOwner); });
    }
    // Joins the loop first, while the dialog and notifier it calls are still alive.
    ~DialogSplit() override { window.reset(); }

    ScriptedPlatformDialogs::Calls calls;
    ScriptedPlatformDialogs* script = nullptr;
    FakeNotifier notifier;
    std::unique_ptr<CDialog> dialog;
    std::unique_ptr<FakeWindowThread> window;
};

TEST_F(DialogSplit, SaveRunsOnTheWindowThreadWithTheFixedRequest) {
    script->fileAnswer = "/home/user/絵.png";
    const auto path = dialog->saveFile(L"名前をつけて保存", L"PNG (*.png)\n*.png\n\n");
    ASSERT_TRUE(path.has_value());
    EXPECT_EQ(*path, L"/home/user/絵.png");

    ASSERT_EQ(calls.save.size(), 1u);
    const platform::SaveFileOptions& request = calls.save[0];
    // The thread id is recorded inside the platform call, so this shows where the dialog ran, not
    // where it was asked for.
    EXPECT_EQ(calls.threads[0], window->id());
    EXPECT_EQ(request.owner, kOwner);
    EXPECT_EQ(request.title, "名前をつけて保存");
    EXPECT_EQ(request.filters, (std::vector<platform::FileTypeFilter>{{"PNG (*.png)", {"*.png"}}}));
    EXPECT_TRUE(request.askBeforeReplacing);
    EXPECT_TRUE(request.followFilterExtension); // no extension of its own: the selected filter's
}

// The path is split at its last slash into start folder and offered name. The second call passes
// no path and must carry neither over, and the third has no filters, so two requests are recorded
// for three calls.
TEST_F(DialogSplit, SaveAtAPathOpensThereAndOnlyThatOnce) {
    script->fileAnswer = "/home/user/絵/picture.png";
    const std::vector<FileFilter> filters = {{L"PNG (*.png)", L"*.png"}};
    EXPECT_TRUE(GetSavePathFrom(dialog.get(), filters, L"名前をつけて保存", L"/home/user/絵/picture.png").has_value());
    EXPECT_TRUE(GetSavePathFrom(dialog.get(), filters, L"名前をつけて保存").has_value());
    EXPECT_FALSE(GetSavePathFrom(dialog.get(), {}, L"名前をつけて保存", L"/x.png").has_value()) << "no filters, no dialog";
    ASSERT_EQ(calls.save.size(), 2u);
    EXPECT_EQ(calls.save[0].startFolder, "/home/user/絵");
    EXPECT_EQ(calls.save[0].startName, std::optional<std::string>("picture.png"));
    EXPECT_TRUE(calls.save[0].askBeforeReplacing);
    EXPECT_EQ(calls.save[1].startFolder, "") << "a later plain save dialog does not inherit it";
    EXPECT_FALSE(calls.save[1].startName.has_value()) << "a later plain save dialog does not inherit it";
}

// A path's bytes that are not UTF-8 (Latin-1 "é" here) reach the dialog as they are, in the
// folder and in the name alike, so that accepting the offered name gives the same file.
TEST_F(DialogSplit, SaveAtAPathHandsFolderAndNameOverAsTheirBytes) {
    const std::string folder = "/home/user/caf\xE9";
    const std::string name = "pic\xE9.png";
    script->fileAnswer = folder + "/" + name;
    const std::vector<FileFilter> filters = {{L"PNG (*.png)", L"*.png"}};
    // The 0xE9 byte has to survive both conversions: NarrowToWide must represent it so that
    // WideToNarrow gives the same byte back.
    const auto chosen = GetSavePathFrom(dialog.get(), filters, L"名前をつけて保存", NarrowToWide(folder + "/" + name));
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(WideToNarrow(*chosen), folder + "/" + name);
    ASSERT_EQ(calls.save.size(), 1u);
    EXPECT_EQ(calls.save[0].startFolder, folder);
    EXPECT_EQ(calls.save[0].startName, std::optional<std::string>(name));
}

// One description may list several patterns: *.bmp;*.png arrives as two separate entries under the
// same filter.
TEST_F(DialogSplit, GetOpenPathBuildsTheFilterTextAndAsksOnTheWindowThread) {
    script->fileAnswer = "/data/in.bmp";
    const std::vector<FileFilter> filters = {{L"すべての画像", L"*.bmp;*.png"}, {L"BMP (*.bmp)", L"*.bmp"}};
    EXPECT_EQ(GetOpenPathFrom(dialog.get(), filters, L"開く"), std::optional<std::wstring>(L"/data/in.bmp"));
    EXPECT_FALSE(GetOpenPathFrom(dialog.get(), {}, L"開く").has_value()) << "no filters, no dialog";
    ASSERT_EQ(calls.open.size(), 1u);
    EXPECT_EQ(calls.open[0].filters, (std::vector<platform::FileTypeFilter>{{"すべての画像", {"*.bmp", "*.png"}},
                                                                            {"BMP (*.bmp)", {"*.bmp"}}}));
    EXPECT_EQ(calls.open[0].title, "開く");
    EXPECT_EQ(calls.threads[0], window->id());
}

TEST_F(DialogSplit, OpenAsksForExistingFilesWithoutDefaultExtension) {
    script->fileAnswer = "/data/in.bmp";
    EXPECT_EQ(dialog->openFile(L"開く", L"BMP (*.bmp)\n*.bmp\n\n"), std::optional<std::wstring>(L"/data/in.bmp"));
    ASSERT_EQ(calls.open.size(), 1u);
    EXPECT_TRUE(calls.open[0].fileMustExist);
    // The open dialog's options carry no extension rules at all.
    EXPECT_EQ(calls.open[0].title, "開く");
    EXPECT_EQ(calls.threads[0], window->id());
}

// Each dialog kind first succeeds and is then cancelled, so a result left over from the earlier
// request would show up as a wrong answer.
TEST_F(DialogSplit, CancelAfterAnEarlierChoiceReturnsNothing) {
    script->fileAnswer = "/tmp/first.png";
    ASSERT_TRUE(dialog->saveFile(L"t", L"PNG (*.png)\n*.png\n\n").has_value());
    ASSERT_TRUE(dialog->openFile(L"t", L"PNG (*.png)\n*.png\n\n").has_value());
    script->fileAnswer.reset();
    EXPECT_FALSE(dialog->saveFile(L"t", L"PNG (*.png)\n*.png\n\n").has_value());
    EXPECT_FALSE(dialog->openFile(L"t", L"PNG (*.png)\n*.png\n\n").has_value());

    script->folderAnswer = "/tmp";
    ASSERT_TRUE(dialog->chooseFolder(L"/tmp").has_value());
    script->folderAnswer.reset();
    EXPECT_FALSE(dialog->chooseFolder(L"/tmp").has_value());

    script->fontAnswer = platform::ChosenFont{"IPAGothic", 120};
    ASSERT_TRUE(dialog->chooseFont().has_value());
    script->fontAnswer.reset();
    EXPECT_FALSE(dialog->chooseFont().has_value());
}

// The scripted answer is set on purpose: a dialog shown by mistake would return a path.
TEST_F(DialogSplit, SavePathFromEmptyFilterListShowsNoDialog) {
    script->fileAnswer = "/tmp/x.png";
    EXPECT_FALSE(GetSavePathFrom(dialog.get(), {}, L"名前をつけて保存").has_value());
    EXPECT_TRUE(calls.save.empty());
}

TEST_F(DialogSplit, SavePathHandsTheBuiltFilterTextToThePlatform) {
    script->fileAnswer = "/tmp/x.png";
    const std::vector<FileFilter> filters{{L"PNG (*.png)", L"*.png"}, {L"BMP (*.bmp)", L"*.bmp"}};
    EXPECT_EQ(GetSavePathFrom(dialog.get(), filters, L"名前をつけて保存"), std::optional<std::wstring>(L"/tmp/x.png"));
    ASSERT_EQ(calls.save.size(), 1u);
    EXPECT_EQ(calls.save[0].filters,
              (std::vector<platform::FileTypeFilter>{{"PNG (*.png)", {"*.png"}}, {"BMP (*.bmp)", {"*.bmp"}}}));
}

// colorAnswer is left unset, which counts as a cancel. The default keeps its alpha of 128 and does
// not become the dialog's starting colour, which is white.
TEST_F(DialogSplit, ColorCancelGivesTheDefaultUnchanged) {
    const Color defaultColor(10, 20, 30, 128);
    const Color result = GetColorFrom(dialog.get(), defaultColor);
    EXPECT_EQ(result, defaultColor);
    ASSERT_EQ(calls.color.size(), 1u);
    EXPECT_EQ(calls.color[0].initial, White());
    EXPECT_EQ(calls.color[0].owner, kOwner);
}

TEST_F(DialogSplit, ChosenColorComesBackOpaque) {
    // The alpha of 0 is replaced on the way back: the result carries 255.
    script->colorAnswer = platform::Color{0x11, 0x22, 0x33, 0}; // blue 0x33, green 0x22, red 0x11
    const Color result = GetColorFrom(dialog.get(), Color(10, 20, 30, 128));
    EXPECT_EQ(result, Color(0x11, 0x22, 0x33, 255));
    // A cancel afterwards clears the outcome again.
    script->colorAnswer.reset();
    EXPECT_FALSE(dialog->chooseColor().has_value());
}

// The scripted dialog records the palette before it applies the edit. The first record is
// therefore all white, and the change to entry 3 shows up in the second, which proves that the
// palette was kept between the two dialogs.
TEST_F(DialogSplit, CustomColorsStartWhiteAndPersistWithinTheRun) {
    script->editCustomColors = [](platform::CustomColors& custom) { custom[3] = Bgr(0x00123456); };
    dialog->chooseColor();
    script->editCustomColors = nullptr;
    dialog->chooseColor();
    ASSERT_EQ(calls.customColorsSeen.size(), 2u);
    platform::CustomColors white;
    white.fill(White());
    EXPECT_EQ(calls.customColorsSeen[0], white);
    platform::CustomColors edited = white;
    edited[3] = Bgr(0x00123456);
    EXPECT_EQ(calls.customColorsSeen[1], edited);

    // Another subsystem object (a new run) starts white again.
    ScriptedPlatformDialogs::Calls otherCalls;
    CDialog fresh(std::make_unique<ScriptedPlatformDialogs>(otherCalls), nullptr);
    fresh.chooseColor(); // no channel: runs on this thread
    ASSERT_EQ(otherCalls.customColorsSeen.size(), 1u);
    EXPECT_EQ(otherCalls.customColorsSeen[0], white);
}

// Sizes arrive in tenths of a point and are cut, not rounded: 105 gives 10, 99 gives 9, and 5
// gives 0.
TEST_F(DialogSplit, FontStartsAtMeiryo16PixelsAndTruncatesToWholePoints) {
    struct Case {
        std::int32_t tenths;
        std::int32_t points;
    };
    for (const Case c : {Case{105, 10}, Case{100, 10}, Case{99, 9}, Case{120, 12}, Case{5, 0}}) {
        script->fontAnswer = platform::ChosenFont{"IPAゴシック", c.tenths};
        const auto font = dialog->chooseFont();
        ASSERT_TRUE(font.has_value());
        EXPECT_EQ(font->name, L"IPAゴシック");
        EXPECT_EQ(font->size, c.points) << c.tenths << " tenths";
    }
    // at(0) throws when nothing was recorded, where plain indexing would be undefined.
    const platform::FontOptions& request = calls.font.at(0);
    EXPECT_EQ(request.initialPixelHeight, 16);
    EXPECT_EQ(request.initialFamily, "メイリオ");
    EXPECT_TRUE(request.hideVerticalFonts);
}

// A relative start path is resolved against the current directory before the platform sees it.
TEST_F(DialogSplit, FolderStartsAtTheAbsoluteStartPath) {
    script->folderAnswer = "/srv/pictures";
    EXPECT_EQ(dialog->chooseFolder(L"sub/dir"), std::optional<std::wstring>(L"/srv/pictures"));
    ASSERT_EQ(calls.folder.size(), 1u);
    const std::filesystem::path expected = std::filesystem::current_path() / "sub/dir";
    EXPECT_EQ(calls.folder[0].startFolder, expected.string());
    EXPECT_EQ(calls.folder[0].owner, kOwner);
}

// The loop's thread is the one that completes requests, so if saveFile posted one from there and
// waited, nothing would answer it and the test would hang.
TEST_F(DialogSplit, AskingOnTheWindowThreadRunsTheDialogThereInsteadOfWaitingForItself) {
    script->fileAnswer = "/tmp/y.png";
    std::optional<std::wstring> path;
    // path can be captured by reference because runOnThread returns after the work has finished.
    window->runOnThread([&] { path = dialog->saveFile(L"t", L"PNG (*.png)\n*.png\n\n"); });
    EXPECT_EQ(path, std::optional<std::wstring>(L"/tmp/y.png"));
    EXPECT_EQ(calls.threads.at(0), window->id());
}

} // namespace
} // namespace orb::test
