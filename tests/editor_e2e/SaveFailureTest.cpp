// A save that fails is told in an error box naming the file; the log already holds the failure
// while the box is up, and the picture stays as it was.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <thread>

#include "TesselSession.hpp"
#include "support/DialogScript.hpp"

namespace tessel_e2e {
namespace {

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(SaveFailure, ErrorBoxNamesTheFileAndThePictureStays) {
    TesselSession tessel;
    ASSERT_TRUE(tessel.ready()) << tessel.output();
    tessel.drag({tessel.atCanvas(20, 20), tessel.atCanvas(100, 90)});
    const Picture before = tessel.grabCanvas();

    // A link whose target cannot be made: the save dialog takes the name, the save fails.
    const fs::path file = tessel.folder() / "unreachable.png";
    fs::create_symlink("/proc/no-such-folder/picture.png", file);

    std::string box;
    std::string logWhileBoxUp;
    std::thread watcher([&] {
        box = Shell(std::string(kDialogScriptFunctions) + "find_window 保存エラー");
        while (!box.empty() && box.back() == '\n')
            box.pop_back();
        if (box.empty())
            return;
        logWhileBoxUp = ReadText(tessel.folder() / "tessel_log.html");
        Shell(std::string(kDialogScriptFunctions) + "answer_box " + box + " 保存エラー Return");
    });
    EXPECT_FALSE(tessel.saveAs(file));
    watcher.join();

    ASSERT_FALSE(box.empty()) << "no error box\n" << tessel.output();
    const std::string quoted = "&quot;" + file.string() + "&quot; の保存に失敗しました。";
    EXPECT_NE(logWhileBoxUp.find("<p class=\"fail\">ファイル " + quoted), std::string::npos) << logWhileBoxUp;
    EXPECT_NE(tessel.output().find("[保存エラー] ファイル \"" + file.string() + "\" を保存できませんでした。\n"),
              std::string::npos)
        << tessel.output();
    EXPECT_TRUE(fs::is_symlink(file));
    const Picture after = tessel.grabCanvas();
    EXPECT_EQ(after, before) << DescribeDifference(after, before);
}

} // namespace
} // namespace tessel_e2e
