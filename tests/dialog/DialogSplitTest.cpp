// The dialog subsystem's asking halves (this thread, as the main thread) and running halves
// (a fake window thread serving the request channel) with a scripted platform dialog.

#include <gtest/gtest.h>

#include <filesystem>

#include "Dialog/CDialog.hpp"
#include "Dialog/DialogFunctions.hpp"
#include "DialogTestDoubles.hpp"

namespace orb::test {
namespace {

void* const kOwner = reinterpret_cast<void*>(0x5150);

class DialogSplit : public ::testing::Test {
protected:
    DialogSplit() {
        auto platform = std::make_unique<ScriptedPlatformDialogs>(calls);
        script = platform.get();
        dialog = std::make_unique<CDialog>(std::move(platform), &notifier);
        window = std::make_unique<FakeWindowThread>(notifier, [this](std::int32_t code) {
            switch (code) {
            case 2: dialog->showOpenFile(); break;
            case 3: dialog->showSaveFile(); break;
            case 4: dialog->showColor(); break;
            case 5: dialog->showFolder(); break;
            case 6: dialog->showFont(); break;
            default: break;
            }
            return 0;
        });
        window->runOnThread([this] { dialog->init(kOwner); });
    }
    ~DialogSplit() override { window.reset(); }

    ScriptedPlatformDialogs::Calls calls;
    ScriptedPlatformDialogs* script = nullptr;
    FakeNotifier notifier;
    std::unique_ptr<CDialog> dialog;
    std::unique_ptr<FakeWindowThread> window;
};

TEST_F(DialogSplit, SaveRunsOnTheWindowThreadWithTheFixedRequest) {
    script->fileAnswer = L"/home/user/絵.png";
    const auto path = dialog->saveFile(L"名前をつけて保存", L"PNG (*.png)\n*.png\n\n");
    ASSERT_TRUE(path.has_value());
    EXPECT_EQ(*path, L"/home/user/絵.png");

    ASSERT_EQ(calls.save.size(), 1u);
    const platform::PlatformFileRequest& request = calls.save[0];
    EXPECT_EQ(calls.threads[0], window->id());
    EXPECT_EQ(request.owner, kOwner);
    EXPECT_EQ(request.title, L"名前をつけて保存");
    EXPECT_EQ(request.filter, std::wstring(L"PNG (*.png)\0*.png\0\0", 19));
    EXPECT_EQ(request.filterIndex, 0u);
    EXPECT_EQ(request.bufferSize, 260u);
    EXPECT_EQ(request.flags, 0x000A100Au);
    ASSERT_TRUE(request.defaultExtension.has_value()); // present ...
    EXPECT_TRUE(request.defaultExtension->empty()); // ... but empty
}

TEST_F(DialogSplit, SaveAtAPathOpensThereAndOnlyThatOnce) {
    script->fileAnswer = L"/home/user/絵/picture.png";
    const std::vector<FileFilter> filters = {{L"PNG (*.png)", L"*.png"}};
    EXPECT_TRUE(GetSavePathFrom(dialog.get(), filters, L"名前をつけて保存", L"/home/user/絵/picture.png").has_value());
    EXPECT_TRUE(GetSavePathFrom(dialog.get(), filters, L"名前をつけて保存").has_value());
    EXPECT_FALSE(GetSavePathFrom(dialog.get(), {}, L"名前をつけて保存", L"/x.png").has_value()) << "no filters, no dialog";
    ASSERT_EQ(calls.save.size(), 2u);
    EXPECT_EQ(calls.save[0].startPath, L"/home/user/絵/picture.png");
    EXPECT_EQ(calls.save[0].flags, 0x000A100Au);
    EXPECT_EQ(calls.save[1].startPath, L"") << "a later plain save dialog does not inherit it";
}

TEST_F(DialogSplit, GetOpenPathBuildsTheFilterTextAndAsksOnTheWindowThread) {
    script->fileAnswer = L"/data/in.bmp";
    const std::vector<FileFilter> filters = {{L"すべての画像", L"*.bmp;*.png"}, {L"BMP (*.bmp)", L"*.bmp"}};
    EXPECT_EQ(GetOpenPathFrom(dialog.get(), filters, L"開く"), std::optional<std::wstring>(L"/data/in.bmp"));
    EXPECT_FALSE(GetOpenPathFrom(dialog.get(), {}, L"開く").has_value()) << "no filters, no dialog";
    ASSERT_EQ(calls.open.size(), 1u);
    EXPECT_EQ(calls.open[0].filter, std::wstring(L"すべての画像\0*.bmp;*.png\0BMP (*.bmp)\0*.bmp\0\0", 38));
    EXPECT_EQ(calls.open[0].title, L"開く");
    EXPECT_EQ(calls.threads[0], window->id());
}

TEST_F(DialogSplit, OpenAsksForExistingFilesWithoutDefaultExtension) {
    script->fileAnswer = L"/data/in.bmp";
    EXPECT_EQ(dialog->openFile(L"開く", L"BMP (*.bmp)\n*.bmp\n\n"), std::optional<std::wstring>(L"/data/in.bmp"));
    ASSERT_EQ(calls.open.size(), 1u);
    EXPECT_EQ(calls.open[0].flags, 0x000A1008u);
    EXPECT_FALSE(calls.open[0].defaultExtension.has_value());
    EXPECT_EQ(calls.open[0].title, L"開く");
    EXPECT_EQ(calls.threads[0], window->id());
}

TEST_F(DialogSplit, CancelAfterAnEarlierChoiceReturnsNothing) {
    script->fileAnswer = L"/tmp/first.png";
    ASSERT_TRUE(dialog->saveFile(L"t", L"PNG (*.png)\n*.png\n\n").has_value());
    ASSERT_TRUE(dialog->openFile(L"t", L"PNG (*.png)\n*.png\n\n").has_value());
    script->fileAnswer.reset();
    EXPECT_FALSE(dialog->saveFile(L"t", L"PNG (*.png)\n*.png\n\n").has_value());
    EXPECT_FALSE(dialog->openFile(L"t", L"PNG (*.png)\n*.png\n\n").has_value());

    script->folderAnswer = L"/tmp";
    ASSERT_TRUE(dialog->chooseFolder(L"/tmp").has_value());
    script->folderAnswer.reset();
    EXPECT_FALSE(dialog->chooseFolder(L"/tmp").has_value());

    script->fontAnswer = std::pair(std::wstring(L"IPAGothic"), 120);
    ASSERT_TRUE(dialog->chooseFont().has_value());
    script->fontAnswer.reset();
    EXPECT_FALSE(dialog->chooseFont().has_value());
}

TEST_F(DialogSplit, SavePathFromEmptyFilterListShowsNoDialog) {
    script->fileAnswer = L"/tmp/x.png";
    EXPECT_FALSE(GetSavePathFrom(dialog.get(), {}, L"名前をつけて保存").has_value());
    EXPECT_TRUE(calls.save.empty());
}

TEST_F(DialogSplit, SavePathHandsTheBuiltFilterTextToThePlatform) {
    script->fileAnswer = L"/tmp/x.png";
    const std::vector<FileFilter> filters{{L"PNG (*.png)", L"*.png"}, {L"BMP (*.bmp)", L"*.bmp"}};
    EXPECT_EQ(GetSavePathFrom(dialog.get(), filters, L"名前をつけて保存"), std::optional<std::wstring>(L"/tmp/x.png"));
    ASSERT_EQ(calls.save.size(), 1u);
    const wchar_t expected[] = L"PNG (*.png)\0*.png\0BMP (*.bmp)\0*.bmp\0";
    EXPECT_EQ(calls.save[0].filter, std::wstring(expected, std::size(expected))); // with the final zero
}

TEST_F(DialogSplit, ColorCancelGivesTheDefaultUnchanged) {
    const Color defaultColor(10, 20, 30, 128);
    const Color result = GetColorFrom(dialog.get(), defaultColor);
    EXPECT_EQ(result, defaultColor);
    ASSERT_EQ(calls.color.size(), 1u);
    EXPECT_EQ(calls.color[0].color, 0x00FFFFFFu);
    EXPECT_EQ(calls.color[0].flags, 0u);
    EXPECT_EQ(calls.color[0].owner, kOwner);
}

TEST_F(DialogSplit, ChosenColorComesBackOpaque) {
    script->colorAnswer = 0x00332211; // blue 0x33, green 0x22, red 0x11
    const Color result = GetColorFrom(dialog.get(), Color(10, 20, 30, 128));
    EXPECT_EQ(result, Color(0x11, 0x22, 0x33, 255));
    // A cancel afterwards clears the outcome again.
    script->colorAnswer.reset();
    EXPECT_FALSE(dialog->chooseColor().has_value());
}

TEST_F(DialogSplit, CustomColorsStartWhiteAndPersistWithinTheRun) {
    script->editCustomColors = [](std::array<std::uint32_t, 16>& custom) { custom[3] = 0x00123456; };
    dialog->chooseColor();
    script->editCustomColors = nullptr;
    dialog->chooseColor();
    ASSERT_EQ(calls.customColorsSeen.size(), 2u);
    std::array<std::uint32_t, 16> white;
    white.fill(0x00FFFFFF);
    EXPECT_EQ(calls.customColorsSeen[0], white);
    std::array<std::uint32_t, 16> edited = white;
    edited[3] = 0x00123456;
    EXPECT_EQ(calls.customColorsSeen[1], edited);

    // Another subsystem object (a new run) starts white again.
    ScriptedPlatformDialogs::Calls otherCalls;
    CDialog fresh(std::make_unique<ScriptedPlatformDialogs>(otherCalls), nullptr);
    fresh.chooseColor(); // no channel: runs on this thread
    ASSERT_EQ(otherCalls.customColorsSeen.size(), 1u);
    EXPECT_EQ(otherCalls.customColorsSeen[0], white);
}

TEST_F(DialogSplit, FontStartsAtMeiryo16PixelsAndTruncatesToWholePoints) {
    struct Case {
        std::int32_t tenths;
        std::int32_t points;
    };
    for (const Case c : {Case{105, 10}, Case{100, 10}, Case{99, 9}, Case{120, 12}, Case{5, 0}}) {
        script->fontAnswer = std::pair(std::wstring(L"IPAゴシック"), c.tenths);
        const auto font = dialog->chooseFont();
        ASSERT_TRUE(font.has_value());
        EXPECT_EQ(font->name, L"IPAゴシック");
        EXPECT_EQ(font->size, c.points) << c.tenths << " tenths";
    }
    const platform::PlatformFontRequest& request = calls.font.at(0);
    EXPECT_EQ(request.logFont.height, -16);
    EXPECT_EQ(request.logFont.width, 0);
    EXPECT_EQ(request.logFont.weight, 0);
    EXPECT_FALSE(request.logFont.italic);
    EXPECT_EQ(request.logFont.charSet, 128);
    EXPECT_EQ(request.logFont.faceName, L"メイリオ");
    EXPECT_EQ(request.flags, 0x01000041u);
    EXPECT_EQ(request.fontType, 0x2000);
}

TEST_F(DialogSplit, FolderStartsAtTheAbsoluteStartPath) {
    script->folderAnswer = L"/srv/pictures";
    EXPECT_EQ(dialog->chooseFolder(L"sub/dir"), std::optional<std::wstring>(L"/srv/pictures"));
    ASSERT_EQ(calls.folder.size(), 1u);
    const std::filesystem::path expected = std::filesystem::current_path() / "sub/dir";
    EXPECT_EQ(calls.folder[0].startPath, expected.wstring());
    EXPECT_EQ(calls.folder[0].flags, 1u);
    EXPECT_EQ(calls.folder[0].owner, kOwner);
}

TEST_F(DialogSplit, AskingOnTheWindowThreadRunsTheDialogThereInsteadOfWaitingForItself) {
    script->fileAnswer = L"/tmp/y.png";
    std::optional<std::wstring> path;
    window->runOnThread([&] { path = dialog->saveFile(L"t", L"PNG (*.png)\n*.png\n\n"); });
    EXPECT_EQ(path, std::optional<std::wstring>(L"/tmp/y.png"));
    EXPECT_EQ(calls.threads.at(0), window->id());
}

} // namespace
} // namespace orb::test
