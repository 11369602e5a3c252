// Fifty damaged files dropped on the running editor one after another: each is refused with a
// message box, the canvas, its title and its history stay as they were, and the editor still
// paints and saves in between and afterwards.

#include <gtest/gtest.h>

#include <sstream>

#include "editor_e2e/TesselSession.hpp"

namespace tessel_e2e {
namespace {

constexpr const char* kRefusalTitle = "開くエラー";

std::vector<std::string> DamagedFiles(const fs::path& folder) {
    int status = -1;
    std::istringstream names(Shell("/usr/bin/python3 " ROBUST_DIR "/damaged_files.py '" + folder.string() + "'", &status));
    std::vector<std::string> files;
    std::string name;
    while (std::getline(names, name)) {
        files.push_back(name);
    }
    EXPECT_EQ(status, 0);
    return files;
}

// Saves the canvas under a new name and checks the file against what the window shows.
void ExpectSavesWhatIsShown(TesselSession& tessel, const fs::path& file, const Picture& shown) {
    ASSERT_TRUE(tessel.saveAs(file)) << tessel.output();
    const Picture saved = Decode(file);
    EXPECT_EQ(saved, shown) << DescribeDifference(saved, shown);
    EXPECT_EQ(tessel.title(), file.filename().string() + " - Tessel");
}

TEST(DamagedDrop, EveryDamagedFileIsRefusedAndTheEditorGoesOn) {
    TesselSession tessel;
    ASSERT_TRUE(tessel.ready()) << tessel.output();
    const fs::path damaged = tessel.folder() / "damaged";
    const std::vector<std::string> files = DamagedFiles(damaged);
    ASSERT_EQ(files.size(), 50u);

    // One stroke in the history, saved, so that a drop is not preceded by the question about
    // unsaved work.
    tessel.drag({tessel.atCanvas(10, 10), tessel.atCanvas(100, 60)});
    const Picture firstStroke = ExpectedCanvas({LineOp(10, 10, 100, 60, 1)});
    ASSERT_EQ(tessel.grabCanvas(), firstStroke) << DescribeDifference(tessel.grabCanvas(), firstStroke);
    ASSERT_NO_FATAL_FAILURE(ExpectSavesWhatIsShown(tessel, tessel.folder() / "first.png", firstStroke));

    Picture shown = firstStroke;
    std::string title = tessel.title();
    for (std::size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE("dropped " + files[i]);
        ASSERT_TRUE(tessel.drop(damaged / files[i]));
        ASSERT_TRUE(tessel.answerBox(kRefusalTitle, "Return")) << "no refusal for " << files[i] << "\n"
                                                               << tessel.output();
        ASSERT_TRUE(tessel.sync());
        const Picture now = tessel.grabCanvas();
        ASSERT_EQ(now, shown) << DescribeDifference(now, shown);
        ASSERT_EQ(tessel.title(), title);

        if (i == files.size() / 2) {
            // Halfway: a second stroke, saved under another name.
            tessel.tap("Right", 2);
            tessel.drag({tessel.atCanvas(120, 5), tessel.atCanvas(5, 120)});
            shown = ExpectedCanvas({LineOp(10, 10, 100, 60, 1), LineOp(120, 5, 5, 120, 3)});
            ASSERT_EQ(tessel.grabCanvas(), shown) << DescribeDifference(tessel.grabCanvas(), shown);
            ASSERT_NO_FATAL_FAILURE(ExpectSavesWhatIsShown(tessel, tessel.folder() / "second.bmp", shown));
            title = tessel.title();
        }
    }

    // The history is the one painted: stepping back reaches the first stroke alone (an open
    // would have started it over).
    bool reachedFirstStroke = false;
    for (int step = 0; step < 4 && !reachedFirstStroke; ++step) {
        tessel.ctrlTap("z");
        reachedFirstStroke = tessel.grabCanvas() == firstStroke;
    }
    EXPECT_TRUE(reachedFirstStroke) << "the history was not kept";

    // Still painting and saving.
    tessel.drag({tessel.atCanvas(0, 127), tessel.atCanvas(127, 0)});
    const Picture last = tessel.grabCanvas();
    EXPECT_NE(last, firstStroke);
    ASSERT_NO_FATAL_FAILURE(ExpectSavesWhatIsShown(tessel, tessel.folder() / "last.tga", last));
}

} // namespace
} // namespace tessel_e2e
