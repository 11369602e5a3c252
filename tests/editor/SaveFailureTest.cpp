// The editor tells the user when a save fails, and the picture stays as it was.

#include "SaveFlow.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "Orbel/Text.hpp"
#include "filesystem/ChildProcess.hpp"
#include "filesystem/TempFolder.hpp"

namespace {

namespace fs = std::filesystem;
using orbtest::TempFolder;

// Collects what the save reports through its callback; the count shows whether the user would be
// told once, twice or not at all.
struct Report {
    int count = 0;
    std::wstring text;
    std::wstring caption;
};

// One black pixel off the diagonal, at row 5 and column 7, makes a picture that is blank or has
// rows and columns swapped compare unequal.
orb::Image Canvas() {
    orb::Image image(128, 128, orb::Color(255, 255, 255, 255));
    image[5][7] = orb::Color(0, 0, 0, 255);
    return image;
}

TEST(SaveFailure, IsToldWithTheFileAndTheReason) {
    struct Case {
        const char* description;
        const char* name;
        const wchar_t* reason;
    };
    const Case cases[] = {
        {"a folder of that name", "dir.png", L"同じ名前のフォルダがあります"},
        {"a path through a file", "file.png/x.png", L"パスの途中がフォルダではありません"},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        // Both obstacles are made for each case: a folder where the picture should go, and a plain
        // file where the path needs a folder.
        fs::create_directories(folder.path() / "dir.png");
        std::ofstream(folder.path() / "file.png") << "old";
        const orb::Image canvas = Canvas();
        const orb::Image before = canvas;
        Report report;
        const std::wstring path = folder / c.name;
        EXPECT_FALSE(tessel::SaveCanvasTo(canvas, path, [&](const std::wstring& text, const std::wstring& caption) {
            ++report.count;
            report.text = text;
            report.caption = caption;
        })) << c.description;
        EXPECT_EQ(report.count, 1) << c.description;
        EXPECT_EQ(report.caption, L"保存エラー");
        // The whole message is compared, so the full path, the line break and the closing full
        // stop all count.
        EXPECT_EQ(report.text, L"ファイル \"" + path + L"\" を保存できませんでした。\n" + c.reason + L"。")
            << orb::WideToNarrow(report.text);
        EXPECT_EQ(canvas, before) << c.description;
        // The failed save must not have cleared the obstacle out of its way.
        EXPECT_TRUE(fs::is_directory(folder.path() / "dir.png"));
        EXPECT_TRUE(fs::is_regular_file(folder.path() / "file.png"));
    }
}

TEST(SaveFailure, FullDiskIsToldAndTheOldPictureStays) {
    TempFolder folder;
    const std::wstring path = folder / "picture.bmp";
    std::ofstream(folder.path() / "picture.bmp") << "old picture";
    const orb::Image canvas = Canvas(); // 64 KiB of pixels as BMP, past the limit
    // The limit of 8 KiB makes the write fail part of the way, as a full disk would. It is set for
    // a child process so that it does not hold for the rest of the tests.
    const int result = orbtest::RunInChild({.fileSizeLimit = 8 * 1024}, [&] {
        int reports = 0;
        const bool saved = tessel::SaveCanvasTo(canvas, path, [&](const std::wstring& text, const std::wstring&) {
            // The child hands back only a number, so the outcome is coded in it: 1 is one report
            // with the right reason, 2 would be two of them, 100 one with another reason, and 10 a
            // save that claimed success.
            reports += text.find(L"ファイルが大きすぎます") != std::wstring::npos ? 1 : 100;
        });
        return saved ? 10 : reports;
    });
    EXPECT_EQ(result, 1);
    // The old bytes survive only if the new picture does not overwrite them before it is
    // completely written.
    EXPECT_EQ(orbtest::ReadBytes(path), "old picture");
}

TEST(SaveFailure, SuccessfulSaveTellsNothing) {
    TempFolder folder;
    int reports = 0;
    EXPECT_TRUE(tessel::SaveCanvasTo(Canvas(), folder / "ok.png",
                                     [&](const std::wstring&, const std::wstring&) { ++reports; }));
    EXPECT_EQ(reports, 0);
    EXPECT_EQ(orb::Image::load(folder / "ok.png"), Canvas());
}

} // namespace
