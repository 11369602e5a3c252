// Saving through the real save dialog and choosing the pen colour in the real colour dialog.

#include <gtest/gtest.h>

#include <set>

#include "TesselSession.hpp"

namespace tessel_e2e {
namespace {

// Tab to the palette, one swatch to the right, select, confirm: GTK's light yellow ($W is the
// dialog).
const char* const kPickSecondSwatch = "xdotool key Tab; sync_window $W; xdotool key Right; sync_window $W; "
                                      "xdotool key Return; sync_window $W; xdotool key Return";
// Red, green and blue without alpha, the form LineOp takes its colour in. A Picture's pixels carry
// alpha in the lowest byte, so the two forms don't compare directly.
constexpr std::uint32_t kLightYellow = 0xFFFF80;

std::set<fs::path> FilesIn(const fs::path& folder) {
    // Bare names in a sorted set: two listings compare equal whatever order the directory is read
    // in, and a name can be matched without its folder. Subfolders are listed by name but not
    // entered.
    std::set<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        files.insert(entry.path().filename());
    }
    return files;
}

TEST(ColourDialog, AChosenColourBecomesThePenColourAndCancelKeepsIt) {
    TesselSession tessel;
    ASSERT_TRUE(tessel.ready()) << tessel.output();
    // The dialog toolkit is loaded with the first dialog, OpenCV with the first stroke, the
    // synthesiser with the first MIDI output: none at start.
    EXPECT_FALSE(tessel.hasLoaded("libgtk-3.so"));
    EXPECT_FALSE(tessel.hasLoaded("libopencv_core.so"));
    EXPECT_FALSE(tessel.hasLoaded("libfluidsynth.so"));
    // The pen starts at 1, so four presses give the 5 that both expected dots use.
    tessel.tap("Right", 4);
    ASSERT_TRUE(tessel.chooseColour(kPickSecondSwatch));
    EXPECT_TRUE(tessel.hasLoaded("orbel-gtk.so"));
    EXPECT_TRUE(tessel.hasLoaded("libgtk-3.so"));
    tessel.click(tessel.atCanvas(30, 30));
    EXPECT_TRUE(tessel.hasLoaded("orbel-opencv.so"));
    ASSERT_TRUE(tessel.chooseColour("xdotool key Escape"));
    // This dot tells a cancelled dialog from a reset one: it has to come out light yellow like the
    // first, not in the black the pen starts with.
    tessel.click(tessel.atCanvas(90, 90));
    const Picture expected =
        ExpectedCanvas({LineOp(30, 30, 30, 30, 5, kLightYellow), LineOp(90, 90, 90, 90, 5, kLightYellow)});
    const Picture shown = tessel.grabCanvas();
    EXPECT_EQ(shown, expected) << DescribeDifference(shown, expected);
}

struct SavedFormat {
    const char* extension;
    // Chooses the check below: pixel for pixel equality when true, a bounded mean error when
    // false.
    bool lossless;
};

TEST(SaveDialog, EveryOfferedFormatDecodesToTheCanvasOnScreen) {
    TesselSession tessel;
    ASSERT_TRUE(tessel.ready()) << tessel.output();
    tessel.tap("Right", 3);
    tessel.drag({tessel.atCanvas(8, 8), tessel.atCanvas(120, 100), tessel.atCanvas(20, 120)});
    ASSERT_TRUE(tessel.chooseColour(kPickSecondSwatch));
    // The size carries on from the first stroke's 4, so six more presses make 10.
    tessel.tap("Right", 6);
    tessel.drag({tessel.atCanvas(100, 10), tessel.atCanvas(30, 60)});

    // The order of the operations matters: the yellow line crosses the first black one near (52,
    // 44) and, painted later, covers it there. The drag's corner (120, 100) ends one segment and
    // starts the next.
    const Picture expected = ExpectedCanvas(
        {LineOp(8, 8, 120, 100, 4), LineOp(120, 100, 20, 120, 4), LineOp(100, 10, 30, 60, 10, kLightYellow)});
    const Picture onScreen = tessel.grabCanvas();
    // Fatal, because the capture is the reference for every format below: with a wrong one, each
    // comparison would mislead.
    ASSERT_EQ(onScreen, expected) << DescribeDifference(onScreen, expected);

    const SavedFormat formats[] = {
        {"png", true}, {"bmp", true},   {"jpg", false}, {"jpeg", false}, {"gif", true},  {"tga", true},
        {"dds", true}, {"webp", false}, {"jp2", false}, {"tif", true},   {"tiff", true}, {"ppm", true},
    };
    for (const SavedFormat& format : formats) {
        const fs::path file = tessel.folder() / (std::string("canvas.") + format.extension);
        ASSERT_TRUE(tessel.saveAs(file)) << format.extension;
        const Picture decoded = Decode(file);
        ASSERT_FALSE(decoded.empty()) << format.extension;
        if (format.lossless) {
            EXPECT_EQ(decoded, onScreen) << format.extension << ":" << DescribeDifference(decoded, onScreen);
        } else {
            const Difference d = Compare(decoded, onScreen);
            EXPECT_LT(d.meanAbsolute, 3.0) << format.extension;
            // Puts the measured error in the test report even when it is under the limit, so a
            // slow drift towards 3.0 can be seen.
            RecordProperty(std::string("mean_error_") + format.extension, std::to_string(d.meanAbsolute));
        }
    }
    // Saving changes neither the canvas nor the history.
    EXPECT_EQ(tessel.grabCanvas(), onScreen);
}

TEST(SaveDialog, CancellingWritesNothingAndChangesNothing) {
    TesselSession tessel;
    ASSERT_TRUE(tessel.ready()) << tessel.output();
    tessel.drag({tessel.atCanvas(10, 64), tessel.atCanvas(118, 64)});
    // Listed before the first capture, so files that capturing leaves in the folder can appear
    // only in the later listing; they are dropped from both sides before comparing.
    const std::set<fs::path> before = FilesIn(tessel.folder());
    const Picture shown = tessel.grabCanvas();
    ASSERT_TRUE(tessel.cancelSave());
    EXPECT_EQ(tessel.grabCanvas(), shown);
    std::set<fs::path> after = FilesIn(tessel.folder());
    std::erase_if(after, [](const fs::path& p) { return p.string().starts_with("capture-"); });
    std::erase_if(after, [](const fs::path& p) { return p == "grab.rgba"; });
    std::set<fs::path> expected = before;
    std::erase_if(expected, [](const fs::path& p) { return p.string().starts_with("capture-"); });
    std::erase_if(expected, [](const fs::path& p) { return p == "grab.rgba"; });
    EXPECT_EQ(after, expected);
    // One step back still shows the stroke: the dialog left the history alone.
    tessel.ctrlTap("z");
    EXPECT_EQ(tessel.grabCanvas(), shown);
}

} // namespace
} // namespace tessel_e2e
