// The eraser, the fill, the picker and Shift+click lines on fixture pictures, each compared
// pixel for pixel with the same edit made independently (OpenCV in canvas_tool.py); saved
// files decoded by Pillow; the history stepping through strokes, fills and lines.

#include <gtest/gtest.h>

#include <unistd.h>

#include "TesselSession.hpp"

namespace tessel_e2e {
namespace {

// Runs the input with a modifier key held down (xdotool key names: shift, alt).
template <class Input>
void WithKeyHeld(TesselSession& tessel, const std::string& key, Input&& input) {
    Shell("xdotool keydown " + key);
    tessel.sync();
    input();
    Shell("xdotool keyup " + key);
    tessel.sync();
}

fs::path Fixture(TesselSession& tessel, const std::string& name, const std::vector<std::string>& ops) {
    const fs::path file = tessel.folder() / name;
    MakePicture(file, ops);
    return file;
}

// The canvas shows the expected picture where it is opaque, and the checkerboard's colours
// where it is transparent (half-transparent pixels are left out).
void ExpectShownWhereOpaque(TesselSession& tessel, const Picture& expected, const std::string& when) {
    const Picture shown = tessel.grabCanvas();
    ASSERT_EQ(shown.width, expected.width) << when;
    int differ = 0;
    std::string first;
    for (int y = 0; y < expected.height; ++y) {
        for (int x = 0; x < expected.width; ++x) {
            const std::uint32_t want = expected.at(x, y);
            const std::uint32_t got = shown.at(x, y);
            const std::uint32_t alpha = want & 0xFF;
            const bool ok = alpha == 0 ? (got == 0xFFFFFFFFu || got == 0xCCCCCCFFu) : alpha != 255 || got == want;
            if (!ok && differ++ == 0) {
                first = " first at " + std::to_string(x) + "," + std::to_string(y);
            }
        }
    }
    EXPECT_EQ(differ, 0) << when << first;
}

// Opens the file by dropping it on the window and shows it at zoom 1.
bool OpenAtZoomOne(TesselSession& tessel, const fs::path& file, int width = 128, int height = 128) {
    return tessel.drop(file) && tessel.zoomBackToOne(width, height);
}

TEST(Tools, TheEraserLeavesTransparentPixelsThatSurviveASaveAndAReload) {
    TesselSession tessel;
    ASSERT_TRUE(tessel.ready()) << tessel.output();
    tessel.tap("Right", 4); // size 5
    tessel.tap("e");
    tessel.drag({tessel.atCanvas(20, 30), tessel.atCanvas(100, 60), tessel.atCanvas(90, 110)});
    const std::vector<std::string> erased = {LineOp(20, 30, 100, 60, 5, 0x000000, 0),
                                             LineOp(100, 60, 90, 110, 5, 0x000000, 0)};
    const Picture expected = ExpectedCanvas(erased);

    const fs::path saved = tessel.folder() / "erased.png";
    ASSERT_TRUE(tessel.saveAs(saved));
    const Picture decoded = Decode(saved);
    ASSERT_EQ(decoded, expected) << DescribeDifference(decoded, expected);
    EXPECT_EQ(decoded.at(20, 30), 0x00000000u) << "transparent black, as the eraser paints";

    // Read back in and written out again under another name: the same pixels, alpha included.
    ASSERT_TRUE(OpenAtZoomOne(tessel, saved)) << tessel.output();
    const fs::path again = tessel.folder() / "again.png";
    ASSERT_TRUE(tessel.saveAs(again));
    const Picture decodedAgain = Decode(again);
    EXPECT_EQ(decodedAgain, expected) << DescribeDifference(decodedAgain, expected);
}

// Walls of one-pixel diagonals, which 4-connectivity does not cross, and a half-transparent
// band of white, which is not the same colour as opaque white.
const std::vector<std::string> kWalls = {
    "size:128,128,255,255,255", LineOp(0, 60, 60, 0, 1, 0x203040), LineOp(64, 127, 127, 64, 1, 0x203040),
    LineOp(64, 0, 64, 127, 1, 0x203040), "rect:80,10,120,20,255,255,255,128", "rect:10,100,30,120,0,0,0,0"};

TEST(Tools, TheFillReplacesTheFourConnectedRegionOfTheExactColour) {
    TesselSession tessel;
    ASSERT_TRUE(tessel.ready()) << tessel.output();
    const fs::path walls = Fixture(tessel, "walls.png", kWalls);
    ASSERT_TRUE(OpenAtZoomOne(tessel, walls)) << tessel.output();
    tessel.tap("g");
    // Black first (the pen's colour at the start), then a colour with alpha, taken with the
    // picker from the half-transparent band, used on the transparent square.
    tessel.click(tessel.atCanvas(5, 5));
    tessel.click(tessel.atCanvas(100, 100));
    std::vector<std::string> ops = kWalls;
    ops.push_back("fill:5,5,0,0,0,255");
    ops.push_back("fill:100,100,0,0,0,255");
    Picture expected = ExpectedCanvas(ops);
    ExpectShownWhereOpaque(tessel, expected, "after two black fills");

    WithKeyHeld(tessel, "alt", [&] { tessel.click(tessel.atCanvas(100, 15)); });
    tessel.click(tessel.atCanvas(20, 110)); // the transparent square
    tessel.click(tessel.atCanvas(70, 40)); // the opaque white right of the wall, round the band
    ops.push_back("fill:20,110,255,255,255,128");
    ops.push_back("fill:70,40,255,255,255,128");
    expected = ExpectedCanvas(ops);

    const fs::path saved = tessel.folder() / "filled.png";
    ASSERT_TRUE(tessel.saveAs(saved));
    const Picture decoded = Decode(saved);
    EXPECT_EQ(decoded, expected) << DescribeDifference(decoded, expected);
}

TEST(Tools, ThePickerTakesTheColourThatThenPaints) {
    TesselSession tessel;
    ASSERT_TRUE(tessel.ready()) << tessel.output();
    const std::vector<std::string> bars = {"size:128,128,255,255,255", "rect:0,0,40,127,200,30,60,255",
                                           "rect:41,0,80,127,20,160,90,255", "rect:81,0,127,127,10,20,250,100"};
    const fs::path file = Fixture(tessel, "bars.png", bars);
    ASSERT_TRUE(OpenAtZoomOne(tessel, file)) << tessel.output();

    tessel.tap("i");
    tessel.click(tessel.atCanvas(60, 10)); // green
    tessel.tap("b");
    tessel.tap("Right", 2);
    tessel.drag({tessel.atCanvas(5, 20), tessel.atCanvas(35, 40)});
    // Alt with the pen picks once (the half-transparent blue) and paints nothing.
    WithKeyHeld(tessel, "alt", [&] { tessel.click(tessel.atCanvas(100, 100)); });
    tessel.drag({tessel.atCanvas(10, 80), tessel.atCanvas(70, 90)});

    std::vector<std::string> ops = bars;
    ops.push_back(LineOp(5, 20, 35, 40, 3, 0x14A05A));
    ops.push_back(LineOp(10, 80, 70, 90, 3, 0x0A14FA, 100));
    const Picture expected = ExpectedCanvas(ops);
    const fs::path saved = tessel.folder() / "picked.png";
    ASSERT_TRUE(tessel.saveAs(saved));
    const Picture decoded = Decode(saved);
    EXPECT_EQ(decoded, expected) << DescribeDifference(decoded, expected);
    EXPECT_EQ(decoded.at(60, 10), 0x14A05AFFu) << "picking changed nothing";
}

TEST(Tools, ShiftClickDrawsAStraightLineFromTheLastPaintedPoint) {
    TesselSession tessel;
    ASSERT_TRUE(tessel.ready()) << tessel.output();
    tessel.click(tessel.atCanvas(10, 20));
    WithKeyHeld(tessel, "shift", [&] { tessel.click(tessel.atCanvas(100, 70)); });
    tessel.tap("Right", 2);
    WithKeyHeld(tessel, "shift", [&] { tessel.click(tessel.atCanvas(30, 115)); });
    // The eraser's Shift+click goes from the end of the pen's line, with the pen's size.
    tessel.tap("e");
    WithKeyHeld(tessel, "shift", [&] { tessel.click(tessel.atCanvas(120, 10)); });
    const Picture expected =
        ExpectedCanvas({LineOp(10, 20, 10, 20, 1), LineOp(10, 20, 100, 70, 1), LineOp(100, 70, 30, 115, 3),
                        LineOp(30, 115, 120, 10, 3, 0x000000, 0)});
    const fs::path saved = tessel.folder() / "lines.png";
    ASSERT_TRUE(tessel.saveAs(saved));
    const Picture decoded = Decode(saved);
    EXPECT_EQ(decoded, expected) << DescribeDifference(decoded, expected);
}

TEST(Tools, UndoAndRedoWalkThroughStrokesFillsAndLines) {
    TesselSession tessel;
    ASSERT_TRUE(tessel.ready()) << tessel.output();
    const std::vector<std::string> stroke = {LineOp(0, 40, 127, 40, 1)};
    std::vector<std::string> filled = stroke;
    filled.push_back("fill:5,5,0,0,0,255");
    std::vector<std::string> lined = filled;
    lined.push_back(LineOp(20, 60, 20, 60, 1, 0x000000, 0));
    lined.push_back(LineOp(20, 60, 110, 120, 1, 0x000000, 0));

    tessel.drag({tessel.atCanvas(0, 40), tessel.atCanvas(127, 40)});
    tessel.tap("g");
    tessel.click(tessel.atCanvas(5, 5));
    tessel.tap("i");
    tessel.click(tessel.atCanvas(100, 100)); // a pick is no step
    tessel.tap("e");
    tessel.click(tessel.atCanvas(20, 60));
    WithKeyHeld(tessel, "shift", [&] { tessel.click(tessel.atCanvas(110, 120)); });

    const Picture a = ExpectedCanvas(stroke);
    const Picture af = ExpectedCanvas(filled);
    std::vector<std::string> dot = filled;
    dot.push_back(LineOp(20, 60, 20, 60, 1, 0x000000, 0));
    const Picture afd = ExpectedCanvas(dot);
    const Picture afdl = ExpectedCanvas(lined);
    const auto expectShown = [&tessel](const Picture& expected, const std::string& when) {
        ExpectShownWhereOpaque(tessel, expected, when);
    };
    expectShown(afdl, "after the stroke, the fill, the dot and the line");
    const Picture* const back[] = {&afdl, &afd, &af, &a, &a};
    for (int i = 0; i < 5; ++i) {
        tessel.ctrlTap("z");
        expectShown(*back[i], "Ctrl+Z " + std::to_string(i + 1));
    }
    const Picture* const forward[] = {&a, &af, &afd, &afdl};
    for (int i = 0; i < 4; ++i) {
        tessel.ctrlTap("y");
        expectShown(*forward[i], "Ctrl+Y " + std::to_string(i + 1));
    }
}

} // namespace
} // namespace tessel_e2e
