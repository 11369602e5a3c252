// Key combinations typed as fast as a typist (or xdotool) types them: Ctrl, the key, the key
// up and Ctrl up within a few milliseconds, right after a stroke. Each one takes effect every
// time, in fresh editors.

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "TesselSession.hpp"

namespace tessel_e2e {
namespace {

const std::string kStrokeA = LineOp(10, 20, 100, 30, 1);
const std::string kStrokeB = LineOp(20, 110, 110, 60, 1);

TEST(Chords, QuickChordsAfterAStrokeWorkEveryTime) {
    constexpr int kEditors = 4;
    for (int round = 1; round <= kEditors; ++round) {
        SCOPED_TRACE("editor " + std::to_string(round));
        TesselSession tessel;
        ASSERT_TRUE(tessel.ready()) << tessel.output();
        tessel.drag({tessel.atCanvas(10, 20), tessel.atCanvas(100, 30)});

        for (const auto& [chord, title] : {std::pair<std::string, std::string>{"ctrl+s", "名前をつけて保存"},
                                           {"ctrl+o", "開く"},
                                           {"ctrl+c", "色の設定"}}) {
            tessel.send(chord);
            const std::string dialog = tessel.dialogOrFrame(title);
            EXPECT_NE(dialog, "") << chord << " opens its dialog";
            if (!dialog.empty()) {
                ASSERT_TRUE(tessel.closeDialog(title)) << chord;
            }
        }

        // The first step back after a stroke shows the same picture; the second the one before.
        tessel.drag({tessel.atCanvas(20, 110), tessel.atCanvas(110, 60)});
        tessel.send("ctrl+z");
        tessel.sync();
        tessel.send("ctrl+z");
        tessel.sync();
        EXPECT_EQ(tessel.grabCanvas(), ExpectedCanvas({kStrokeA})) << "two quick Ctrl+Z";
        tessel.send("ctrl+y");
        tessel.sync();
        tessel.send("ctrl+y");
        tessel.sync();
        EXPECT_EQ(tessel.grabCanvas(), ExpectedCanvas({kStrokeA, kStrokeB})) << "two quick Ctrl+Y";
    }
}

} // namespace
} // namespace tessel_e2e
