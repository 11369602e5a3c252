// Unsaved work is never lost without a question: Escape (and the close button) ask "変更を
// 保存しますか？" while there are changes, and quit at once when there are none.

#include <gtest/gtest.h>

#include "TesselSession.hpp"

namespace tessel_e2e {
namespace {

const char* const kQuestion = "変更を保存しますか？";

TEST(Unsaved, EscapeWithoutChangesQuitsAtOnceWithoutAQuestion) {
    TesselSession tessel;
    ASSERT_TRUE(tessel.ready()) << tessel.output();
    EXPECT_EQ(tessel.title(), "Tessel");
    tessel.send("Escape");
    EXPECT_EQ(tessel.waitForExit(60000), 0) << tessel.output();
    EXPECT_EQ(tessel.output().find(kQuestion), std::string::npos) << "no question was asked";
}

TEST(Unsaved, EscapeAfterAStrokeAsksCancelKeepsNoQuitsYesSavesAndQuits) {
    const std::string stroke = LineOp(10, 20, 110, 90, 1);
    {
        TesselSession tessel;
        ASSERT_TRUE(tessel.ready()) << tessel.output();
        tessel.drag({tessel.atCanvas(10, 20), tessel.atCanvas(110, 90)});
        EXPECT_EQ(tessel.title(), "*Tessel");
        const Picture painted = ExpectedCanvas({stroke});

        tessel.send("Escape");
        ASSERT_TRUE(tessel.answerBox("Tessel", "Escape")) << "Cancel (closing the box) goes back to the picture";
        EXPECT_EQ(tessel.waitForExit(0), -1000);
        EXPECT_EQ(tessel.grabCanvas(), painted);

        tessel.send("Escape");
        ASSERT_TRUE(tessel.answerBox("Tessel", "alt+n", false));
        EXPECT_EQ(tessel.waitForExit(30000), 0) << tessel.output();
    }
    {
        TesselSession tessel;
        ASSERT_TRUE(tessel.ready()) << tessel.output();
        tessel.drag({tessel.atCanvas(10, 20), tessel.atCanvas(110, 90)});
        const fs::path file = tessel.folder() / "kept.png";
        tessel.send("Escape");
        ASSERT_TRUE(tessel.answerBox("Tessel", "alt+y", false));
        ASSERT_TRUE(tessel.typeIntoSaveDialog(file));
        EXPECT_EQ(tessel.waitForExit(30000), 0) << tessel.output();
        EXPECT_EQ(Decode(file), ExpectedCanvas({stroke})) << "Yes saved the picture before quitting";
    }
}

} // namespace
} // namespace tessel_e2e
