// How the picture is shown: the checkerboard behind transparent pixels, the grid at high zooms,
// the pen's outline under the pointer, zooming with the wheel around the pointer, the fit of an
// opened picture and the status line (its text read from the debug log, where the program
// writes it whenever it changes).

#include <gtest/gtest.h>

#include <cstdlib>

#include "TesselSession.hpp"

namespace tessel_e2e {
namespace {

// Drives an editor session with keys, pointer and wheel, and judges the result by pixels grabbed
// from the window or by the status text last written to the log. Each test starts its own session;
// those that read the status must build it with the log option set. The pointer is parked away
// from the canvas, or its outline is made part of the expected picture, because the outline would
// otherwise count as wrong pixels. Pictures given as a program argument are made before the
// session starts, while a dropped one is made afterwards in the session's folder.
constexpr std::uint32_t kCheckerLight = 0xFFFFFFFFu;
constexpr std::uint32_t kCheckerDark = 0xCCCCCCFFu;

// Adds to the environment already in `options`. It has to be applied before the session is
// constructed, which is when the options are handed over.
SessionOptions WithStatusInTheLog(SessionOptions options = {}) {
    options.environment.push_back({"ORB_LOG_LEVEL", "2"});
    return options;
}

// The status line's text as the program last wrote it to the log.
std::string LastStatus(const TesselSession& tessel) {
    // The log holds earlier status lines too, so the search runs from the end to find the newest.
    const std::string output = tessel.output();
    const std::string mark = "状態表示: ";
    const auto at = output.rfind(mark);
    if (at == std::string::npos) {
        // A readable text instead of an empty one, so that a failed comparison shows why.
        return "(no status line in the log)";
    }
    const auto start = at + mark.size();
    // If the line has no newline yet, npos - start is still at least the length that is left, and
    // substr takes everything to the end.
    return output.substr(start, output.find('\n', start) - start);
}

// Colours are packed with red in the top byte and alpha in the lowest: of 0x12345678, shift 24
// gives red 18 and shift 0 gives alpha 120. The result is signed, so differences may be negative.
int Channel(std::uint32_t rgba, int shift) { return static_cast<int>((rgba >> shift) & 0xFF); }

TEST(Looks, TheCheckerboardShowsUnderTransparentPixelsAndNotUnderOpaqueOnes) {
    TesselSession tessel;
    ASSERT_TRUE(tessel.ready()) << tessel.output();
    // One area for each case: alpha 0 at the lower left, alpha 100 at the lower right, opaque
    // elsewhere. Two opaque rectangles have the checkerboard's own white and grey, which must stay
    // solid and not turn into squares.
    const std::vector<std::string> ops = {"size:128,128,250,120,30", "rect:0,64,63,127,0,0,0,0",
                                          "rect:64,64,127,127,10,20,250,100", "rect:20,10,40,30,255,255,255,255",
                                          "rect:70,10,90,30,204,204,204,255"};
    const fs::path file = tessel.folder() / "see-through.png";
    MakePicture(file, ops);
    ASSERT_TRUE(tessel.drop(file));
    // The comparison below needs one client pixel for each picture pixel, and an opened picture
    // starts at its fit zoom.
    ASSERT_TRUE(tessel.zoomBackToOne(128, 128)) << tessel.output();
    tessel.moveTo({2, 2}); // the pen's outline away from the canvas

    // This holds the picture's own colours with their alpha, not what the screen should show, so
    // each pixel is judged by its alpha below.
    const Picture expected = ExpectedCanvas(ops);
    const Picture shown = tessel.grabCanvas();
    // The loops read 128 columns, so a failed grab has to end the test here.
    ASSERT_EQ(shown.width, 128);
    int wrongOpaque = 0, wrongTransparent = 0, wrongBlend = 0;
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 128; ++x) {
            // Squares of 8 client pixels from the canvas's top-left corner, light first.
            const std::uint32_t square = ((x / 8 + y / 8) % 2 == 0) ? kCheckerLight : kCheckerDark;
            const std::uint32_t pixel = expected.at(x, y);
            const int alpha = Channel(pixel, 0);
            if (alpha == 255) {
                wrongOpaque += shown.at(x, y) == pixel ? 0 : 1;
            } else if (alpha == 0) {
                wrongTransparent += shown.at(x, y) == square ? 0 : 1;
            } else {
                for (const int shift : {24, 16, 8}) {
                    // Source over background: red 10 at alpha 100 over white gives (10 × 100 + 255
                    // × 155) / 255 = 158.9.
                    const double blended =
                        (Channel(pixel, shift) * alpha + Channel(square, shift) * (255 - alpha)) / 255.0;
                    // The tolerance of 2 leaves room for rounding: for 158.9, values from 157 to
                    // 160 pass. Channels are counted here, so one pixel can add up to three.
                    wrongBlend += std::abs(Channel(shown.at(x, y), shift) - blended) <= 2.0 ? 0 : 1;
                }
            }
        }
    }
    EXPECT_EQ(wrongOpaque, 0) << "opaque pixels are shown as they are";
    EXPECT_EQ(wrongTransparent, 0) << "transparent pixels show the checkerboard";
    EXPECT_EQ(wrongBlend, 0) << "half-transparent pixels are laid over the checkerboard";
}

TEST(Looks, CtrlGShowsAGridBetweenPixelsFromZoomFour) {
    TesselSession tessel;
    ASSERT_TRUE(tessel.ready()) << tessel.output();
    tessel.moveTo({2, 2});
    const ClientPoint c = tessel.windowCentre();
    const int left = c.x - 256; // 512 × 512 at zoom 4
    const int top = c.y - 256;
    // A failed assertion in here leaves only the lambda, and the test goes on with its next step.
    const auto grid = [&](const std::string& when, bool expected) {
        // One row through the middle of a pixel row, and one along a pixel boundary.
        const Picture inside = tessel.grab(left, top + 4 * 60 + 2, 40, 1);
        // Row 4 × 60 is the first client row of picture row 60, where a grid line runs; two rows
        // further down is inside that picture row.
        const Picture boundary = tessel.grab(left, top + 4 * 60, 40, 1);
        ASSERT_EQ(inside.width, 40) << when;
        int lines = 0, wrong = 0;
        // Column 0 is a boundary too but is skipped, which leaves the lines at 4, 8 and so on to
        // 36: nine of them.
        for (int x = 1; x < 40; ++x) {
            const bool onLine = x % 4 == 0;
            const int grey = Channel(inside.at(x, 0), 24);
            if (onLine && expected) {
                // A line pixel of another shade is not counted as wrong but is missing from
                // `lines`, so the count of nine fails.
                lines += std::abs(grey - 168) <= 3 ? 1 : 0;
            } else {
                wrong += grey == 255 ? 0 : 1;
            }
            if (expected) {
                // Along a boundary the line covers the whole row, so every column has to be dark,
                // not just each fourth one.
                wrong += Channel(boundary.at(x, 0), 24) < 200 ? 0 : 1;
            } else {
                wrong += Channel(boundary.at(x, 0), 24) == 255 ? 0 : 1;
            }
        }
        EXPECT_EQ(wrong, 0) << when;
        EXPECT_EQ(lines, expected ? 9 : 0) << when;
    };
    // Each press changes the zoom by 0.5: 1 + 6 × 0.5 = 4.
    tessel.tap("Up", 6); // zoom 4
    grid("zoom 4 before Ctrl+G", false);
    tessel.ctrlTap("g");
    grid("zoom 4 after Ctrl+G", true);
    tessel.tap("Down"); // 3.5: no grid
    {
        const auto colours = tessel.coloursIn(c.x - 100, c.y - 100, 200, 200);
        EXPECT_EQ(colours, std::vector<std::uint32_t>{0xFFFFFFFFu}) << "no grid below zoom 4";
    }
    // The grid comes back without another Ctrl+G: zooming out only hid it and did not switch it
    // off.
    tessel.tap("Up");
    grid("back at zoom 4", true);
    tessel.ctrlTap("g");
    grid("after a second Ctrl+G", false);
}

TEST(Looks, ThePenOutlineFollowsThePointerAndStepsAsideForAPress) {
    TesselSession tessel;
    ASSERT_TRUE(tessel.ready()) << tessel.output();
    tessel.tap("Right", 4); // size 5
    // Two moves, so that an outline left behind at (50, 60) would show up in the comparison.
    tessel.moveTo(tessel.atCanvas(50, 60));
    tessel.moveTo(tessel.atCanvas(40, 50));
    Picture expected = ExpectedCanvas({"ring:40,50,5"});
    Picture shown = tessel.grabCanvas();
    EXPECT_EQ(shown, expected) << "outline around the dab under the pointer:" << DescribeDifference(shown, expected);

    // The pointer stays where it is after the click, so the outline must be gone until the next
    // motion.
    tessel.click(tessel.atCanvas(40, 50));
    expected = ExpectedCanvas({LineOp(40, 50, 40, 50, 5)});
    shown = tessel.grabCanvas();
    EXPECT_EQ(shown, expected) << "after the click, the dab alone:" << DescribeDifference(shown, expected);

    tessel.moveTo(tessel.atCanvas(90, 100));
    expected = ExpectedCanvas({LineOp(40, 50, 40, 50, 5), "ring:90,100,5"});
    shown = tessel.grabCanvas();
    EXPECT_EQ(shown, expected) << "moved on:" << DescribeDifference(shown, expected);

    // The fill and the picker have no footprint; the eraser has the pen's.
    const Picture dabOnly = ExpectedCanvas({LineOp(40, 50, 40, 50, 5)});
    for (const char* tool : {"g", "i"}) {
        tessel.tap(tool);
        tessel.moveTo(tessel.atCanvas(91, 100));
        shown = tessel.grabCanvas();
        EXPECT_EQ(shown, dabOnly) << tool << ":" << DescribeDifference(shown, dabOnly);
    }
    tessel.tap("e");
    tessel.moveTo(tessel.atCanvas(20, 100));
    expected = ExpectedCanvas({LineOp(40, 50, 40, 50, 5), "ring:20,100,5"});
    shown = tessel.grabCanvas();
    EXPECT_EQ(shown, expected) << "eraser:" << DescribeDifference(shown, expected);
}

TEST(Looks, TheWheelZoomsAroundThePointer) {
    TesselSession tessel(WithStatusInTheLog());
    ASSERT_TRUE(tessel.ready()) << tessel.output();
    const ClientPoint at = tessel.atCanvas(30, 40);
    tessel.click(at);
    // The spaces after the zoom are part of the check: without them, "倍率 1" would also match 1.5.
    ASSERT_TRUE(LastStatus(tessel).starts_with("(30, 40) #000000FF  128 × 128  倍率 1  ")) << LastStatus(tessel);

    // X reports the wheel as buttons 4 and 5. The click lands wherever the pointer is, so the
    // pointer must be placed beforehand; the sync lets each notch take effect before the next.
    const auto wheel = [&tessel](int button, int times) {
        for (int i = 0; i < times; ++i) {
            Shell("xdotool click " + std::to_string(button));
            tessel.sync();
        }
    };
    // Three notches of 0.5 lead from 1 to 2.5.
    wheel(4, 3); // away from the user: in
    EXPECT_TRUE(LastStatus(tessel).starts_with("(30, 40) #000000FF  128 × 128  倍率 2.5  ")) << LastStatus(tessel);
    {
        const Picture under = tessel.grab(at.x, at.y, 1, 1);
        ASSERT_FALSE(under.empty());
        EXPECT_EQ(under.at(0, 0), 0x000000FFu) << "the painted pixel is still under the pointer";
    }
    // Elsewhere, out again to zoom 1.
    const ClientPoint elsewhere{at.x + 140, at.y + 97};
    tessel.moveTo(elsewhere);
    const std::string before = LastStatus(tessel);
    // The line begins with a pixel position only while the pointer is over the canvas.
    ASSERT_EQ(before.front(), '(') << before;
    const std::string pixel = before.substr(0, before.find(')') + 1);
    wheel(5, 3); // toward the user: out
    const std::string after = LastStatus(tessel);
    // The zoom in has shifted the picture, so the pixel is compared with the one read just before,
    // not with a fixed position.
    EXPECT_TRUE(after.starts_with(pixel)) << "before: " << before << "\nafter: " << after;
    EXPECT_NE(after.find("倍率 1  "), std::string::npos) << after;
}

TEST(Looks, AnOpenedPictureStartsAtItsFitZoomAndCtrl0FitsAgain) {
    const std::vector<std::string> wide = {"size:300,200,170,210,250", LineOp(0, 0, 299, 199, 3, 0xD02020)};
    const fs::path folder = fs::temp_directory_path() / ("tessel-fit-" + std::to_string(getpid()));
    fs::create_directories(folder);
    const fs::path file = folder / "wide.png";
    MakePicture(file, wide);
    SessionOptions options = WithStatusInTheLog();
    options.arguments = {file.string()};
    options.canvasWidth = 600; // 2 × 300 fits 640; 2.5 × 200 would not fit 480 less the strips
    options.canvasHeight = 400;
    TesselSession tessel(options);
    ASSERT_TRUE(tessel.ready()) << tessel.output();
    // Checks that the 600 × 400 set above really belongs to this window's size.
    EXPECT_DOUBLE_EQ(FitZoom(300, 200, tessel.clientWidth(), tessel.clientHeight()), 2.0);
    EXPECT_NE(LastStatus(tessel).find("300 × 200  倍率 2  "), std::string::npos) << LastStatus(tessel);

    tessel.tap("Up", 3);
    // Both zoom (2 + 3 × 0.5 = 3.5) and position are changed first, so Ctrl+0 has to restore the
    // two of them.
    tessel.drag({tessel.windowCentre(), {tessel.windowCentre().x - 50, tessel.windowCentre().y + 30}}, "3");
    tessel.ctrlTap("0");
    EXPECT_TRUE(tessel.waitForCanvas(std::chrono::steady_clock::now() + std::chrono::seconds(60)))
        << "fitted and centred again: " << tessel.output();
    EXPECT_NE(LastStatus(tessel).find("倍率 2  "), std::string::npos) << LastStatus(tessel);

    // D centres at the zoom there is; a new picture's zoom 1 is not touched by this.
    tessel.tap("Down", 2);
    tessel.drag({tessel.windowCentre(), {tessel.windowCentre().x + 70, tessel.windowCentre().y - 20}}, "3");
    tessel.tap("d");
    // Two presses of Down led from 2 to 1, so the canvas now covers 300 × 200 client pixels. The
    // session has to be told before the wait, as it was set up for 600 × 400.
    tessel.expectCanvasSize(300, 200);
    EXPECT_TRUE(tessel.waitForCanvas(std::chrono::steady_clock::now() + std::chrono::seconds(60)));
    fs::remove_all(folder);
}

TEST(Looks, TheStatusLineTellsThePixelItsColourAndTheRest) {
    // 18, 52, 86, 120 reads #12345678 in the status line, and the opaque background 170, 210, 250
    // reads #AAD2FAFF.
    const std::vector<std::string> ops = {"size:300,200,170,210,250", "rect:0,0,99,99,18,52,86,120"};
    const fs::path folder = fs::temp_directory_path() / ("tessel-status-" + std::to_string(getpid()));
    fs::create_directories(folder);
    const fs::path file = folder / "status.png";
    MakePicture(file, ops);
    SessionOptions options = WithStatusInTheLog();
    options.arguments = {file.string()};
    options.canvasWidth = 600; // at its fit zoom, 2
    options.canvasHeight = 400;
    TesselSession tessel(options);
    ASSERT_TRUE(tessel.ready()) << tessel.output();

    // At zoom 2 the canvas starts at (20, 40): client (20 + 2x, 40 + 2y) shows pixel (x, y).
    const auto client = [](int x, int y) { return ClientPoint{20 + 2 * x + 1, 40 + 2 * y + 1}; };
    // Client point (41, 81), the lower right of the four client pixels that show picture pixel
    // (10, 20).
    tessel.moveTo(client(10, 20));
    // The colour is the picture's own with its alpha, not the blend with the checkerboard seen on
    // the screen.
    EXPECT_EQ(LastStatus(tessel), "(10, 20) #12345678  300 × 200  倍率 2  太さ 1  ペン  status.png");
    tessel.moveTo(client(299, 199));
    EXPECT_EQ(LastStatus(tessel), "(299, 199) #AAD2FAFF  300 × 200  倍率 2  太さ 1  ペン  status.png");
    tessel.click(client(150, 150));
    tessel.tap("Right", 2);
    tessel.tap("e");
    // The click painted the pixel black and put the star for unsaved changes before the name; two
    // presses of Right made size 3.
    EXPECT_EQ(LastStatus(tessel), "(150, 150) #000000FF  300 × 200  倍率 2  太さ 3  消しゴム  *status.png");
    tessel.moveTo({5, 5}); // over the grey around the canvas
    EXPECT_EQ(LastStatus(tessel), "300 × 200  倍率 2  太さ 3  消しゴム  *status.png");

    // A dark strip along the bottom of the window.
    const Picture strip = tessel.grab(0, tessel.clientHeight() - 20, 4, 20);
    ASSERT_FALSE(strip.empty());
    // The first and last pixels of the grab: the strip fills at least the lowest 20 rows, down to
    // the window's edge.
    EXPECT_EQ(strip.at(0, 0), 0x282828FFu);
    EXPECT_EQ(strip.at(3, 19), 0x282828FFu);
    fs::remove_all(folder);
}

} // namespace
} // namespace tessel_e2e
