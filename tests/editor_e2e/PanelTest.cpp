// The tool panel and New picture (Ctrl+N), driven with real X input: the panel's widgets are
// found through the places the editor writes to its debug log, the tool and the pen size read
// from the status line's log line, pixels from window captures and saved files decoded by Pillow.

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "TesselSession.hpp"

namespace tessel_e2e {
namespace {

constexpr std::uint32_t kBackground = 0x808080FFu;
constexpr std::uint32_t kAccent = 0x4285EAFFu; // the chosen radio button's dot
const char* const kQuestionBox = "Tessel";

SessionOptions WithPanel() {
    SessionOptions options;
    options.toolPanel = true;
    options.environment.push_back({"ORB_LOG_LEVEL", "2"});
    return options;
}

// The last log line that starts with the mark, without it; empty when there is none.
std::string LastLogged(const TesselSession& tessel, const std::string& mark) {
    const std::string output = tessel.output();
    const auto at = output.rfind(mark);
    if (at == std::string::npos) {
        return {};
    }
    const auto start = at + mark.size();
    return output.substr(start, output.find('\n', start) - start);
}

std::string LastStatus(const TesselSession& tessel) { return LastLogged(tessel, "状態表示: "); }

struct Place {
    int x = 0, y = 0, w = 0, h = 0;
    ClientPoint centre() const { return {x + w / 2, y + h / 2}; }
    ClientPoint at(int dx, int dy) const { return {x + dx, y + dy}; }
};

// Where the editor last placed the widget (or panel) of this name.
Place PlaceOf(const TesselSession& tessel, const std::string& name) {
    Place place;
    std::istringstream(LastLogged(tessel, "部品の位置: " + name + " ")) >> place.x >> place.y >> place.w >> place.h;
    return place;
}

// The slider's track is its rectangle's left part (a slider without a label), this wide.
constexpr int kTrack = 140;
constexpr int kKnob = 10;

// The left edge of the slider's knob: its light inside starts one pixel right of its frame,
// along the middle of the track.
int KnobLeft(TesselSession& tessel, const Place& slider) {
    const Picture row = tessel.grab(slider.x, slider.y + slider.h / 2, kTrack, 1);
    for (int x = 1; x < row.width; ++x) {
        const std::uint32_t p = row.at(x, 0);
        if (p == 0xE8EAEEFFu || p == 0xFFFFFFFFu) {
            return slider.x + x - 1;
        }
    }
    return -1;
}

bool Contains(const std::vector<std::uint32_t>& colours, std::uint32_t colour) {
    return std::find(colours.begin(), colours.end(), colour) != colours.end();
}

// A point of the column under the panel: not on any widget of it, not on the picture.
ClientPoint BelowThePanel(const TesselSession& tessel) {
    const Place panel = PlaceOf(tessel, "tool-panel");
    return {panel.w / 2, (panel.h + tessel.clientHeight() - 20) / 2};
}

TEST(Panel, EachToolButtonChoosesItsToolAndTheKeysMoveTheChoice) {
    TesselSession tessel(WithPanel());
    ASSERT_TRUE(tessel.ready()) << tessel.output();
    ASSERT_GT(PlaceOf(tessel, "tool-panel").w, 0) << tessel.output();
    const std::string names[] = {"ペン", "消しゴム", "塗りつぶし", "スポイト"};
    for (const int tool : {1, 2, 3, 0}) {
        tessel.click(PlaceOf(tessel, "tool" + std::to_string(tool)).centre());
        EXPECT_NE(LastStatus(tessel).find("  " + names[tool] + "  "), std::string::npos)
            << "a click on " << names[tool] << ": " << LastStatus(tessel);
    }
    // The keys choose too, and the panel shows their choice.
    const std::pair<std::string, int> keys[] = {{"e", 1}, {"g", 2}, {"i", 3}, {"b", 0}};
    for (const auto& [key, tool] : keys) {
        tessel.tap(key);
        EXPECT_NE(LastStatus(tessel).find("  " + names[tool] + "  "), std::string::npos) << key;
        for (int shown = 0; shown < 4; ++shown) {
            const Place radio = PlaceOf(tessel, "tool" + std::to_string(shown));
            EXPECT_EQ(Contains(tessel.coloursIn(radio.x, radio.y, 24, radio.h), kAccent), shown == tool)
                << "after " << key << ", " << names[shown] << (shown == tool ? " is not" : " is") << " marked";
        }
    }
}

TEST(Panel, ASwatchThenAStrokePaintsExactlyThatColourAlphaIncluded) {
    TesselSession tessel(WithPanel());
    ASSERT_TRUE(tessel.ready()) << tessel.output();
    std::vector<std::string> ops;
    // Two palette colours (DB32's #AC3232 and #99E550), then the first again from the recent ones.
    tessel.click(PlaceOf(tessel, "palette27").centre());
    tessel.drag({tessel.atCanvas(10, 20), tessel.atCanvas(100, 30)});
    ops.push_back(LineOp(10, 20, 100, 30, 1, 0xAC3232));
    tessel.click(PlaceOf(tessel, "palette9").centre());
    tessel.drag({tessel.atCanvas(10, 60), tessel.atCanvas(100, 70)});
    ops.push_back(LineOp(10, 60, 100, 70, 1, 0x99E550));
    tessel.click(PlaceOf(tessel, "recent1").centre());
    tessel.drag({tessel.atCanvas(10, 90), tessel.atCanvas(100, 100)});
    ops.push_back(LineOp(10, 90, 100, 100, 1, 0xAC3232));
    // #5B6EE1 with its alpha moved to 250 on the slider (focused by a click on its knob).
    tessel.click(PlaceOf(tessel, "palette17").centre());
    const Place alpha = PlaceOf(tessel, "alpha");
    tessel.click(alpha.at(kTrack - kKnob / 2, alpha.h / 2));
    tessel.tap("End");
    tessel.tap("Left", 5);
    tessel.drag({tessel.atCanvas(20, 120), tessel.atCanvas(110, 120)});
    ops.push_back(LineOp(20, 120, 110, 120, 1, 0x5B6EE1, 250));

    const fs::path saved = tessel.folder() / "swatches.png";
    ASSERT_TRUE(tessel.saveAs(saved));
    const Picture decoded = Decode(saved);
    const Picture expected = ExpectedCanvas(ops);
    EXPECT_EQ(decoded, expected) << DescribeDifference(decoded, expected);
}

TEST(Panel, ClicksDragsAndTheWheelOnThePanelNeverPaint) {
    TesselSession tessel(WithPanel());
    ASSERT_TRUE(tessel.ready()) << tessel.output();
    const Place panel = PlaceOf(tessel, "tool-panel");
    const ClientPoint emptyPart = {panel.w - 12, panel.h - 12}; // right of the recent colours
    const ClientPoint below = BelowThePanel(tessel);
    tessel.tap("Right", 9); // a pen of 10 would show any stray dot
    for (const char* tool : {"b", "g", "e"}) {
        tessel.tap(tool);
        tessel.click(emptyPart);
        tessel.click(below);
        tessel.drag({emptyPart, tessel.windowCentre(), tessel.atCanvas(100, 100)});
        tessel.drag({below, tessel.atCanvas(50, 50), tessel.atCanvas(120, 120)});
        tessel.tap("b");
        tessel.click(PlaceOf(tessel, "palette27").centre());
    }
    tessel.moveTo(emptyPart);
    Shell("xdotool click 4 click 4");
    tessel.moveTo(below);
    Shell("xdotool click 5");
    tessel.sync();
    EXPECT_NE(LastStatus(tessel).find("倍率 1  "), std::string::npos) << "the wheel zoomed: " << LastStatus(tessel);

    EXPECT_EQ(tessel.title(), "Tessel") << "the picture changed";
    const Picture white = ExpectedCanvas({});
    EXPECT_EQ(tessel.grabCanvas(), white);
    tessel.ctrlTap("z");
    EXPECT_EQ(tessel.title(), "Tessel") << "a step was added to the history";
    EXPECT_EQ(tessel.grabCanvas(), white);
}

TEST(Panel, AStrokeBegunOnThePictureGoesOnUnderThePanel) {
    TesselSession tessel(WithPanel());
    ASSERT_TRUE(tessel.ready()) << tessel.output();
    tessel.tap("Up", 4); // zoom 3: the picture, 384 pixels wide, reaches under the panel
    ASSERT_NE(LastStatus(tessel).find("倍率 3  "), std::string::npos) << LastStatus(tessel);
    const ClientPoint centre = tessel.windowCentre();
    const auto atZoom3 = [&centre](int x, int y) { return ClientPoint{centre.x - 192 + 3 * x + 1, centre.y - 192 + 3 * y + 1}; };
    ASSERT_LT(atZoom3(7, 64).x, PlaceOf(tessel, "tool-panel").w);
    tessel.drag({atZoom3(60, 64), atZoom3(7, 64), atZoom3(60, 100)});
    const fs::path saved = tessel.folder() / "under.png";
    ASSERT_TRUE(tessel.saveAs(saved));
    const Picture decoded = Decode(saved);
    const Picture expected = ExpectedCanvas({LineOp(60, 64, 7, 64, 1), LineOp(7, 64, 60, 100, 1)});
    EXPECT_EQ(decoded, expected) << DescribeDifference(decoded, expected);
}

TEST(Panel, ThePenSliderSetsThePenSizeAndFollowsLeftAndRight) {
    TesselSession tessel(WithPanel());
    ASSERT_TRUE(tessel.ready()) << tessel.output();
    const Place slider = PlaceOf(tessel, "pen-size");
    ASSERT_GT(slider.w, kTrack) << tessel.output();
    const int atOne = KnobLeft(tessel, slider);
    EXPECT_EQ(atOne, slider.x) << "a pen of 1: the knob at the track's left end";

    // Dragged past the track's right end: 100.
    tessel.drag({slider.at(kKnob / 2, slider.h / 2), slider.at(kTrack / 2, slider.h / 2), slider.at(kTrack + 40, slider.h / 2)});
    EXPECT_NE(LastStatus(tessel).find("  太さ 100  "), std::string::npos) << LastStatus(tessel);
    const int atHundred = KnobLeft(tessel, slider);
    EXPECT_EQ(atHundred, slider.x + kTrack - kKnob);

    // The keyboard back to the program (a press on the column under the panel), then Left and Right.
    tessel.click(BelowThePanel(tessel));
    tessel.tap("Left", 30);
    EXPECT_NE(LastStatus(tessel).find("  太さ 70  "), std::string::npos) << LastStatus(tessel);
    const int atSeventy = KnobLeft(tessel, slider);
    EXPECT_GT(atSeventy, atOne);
    EXPECT_LT(atSeventy, atHundred - 30);
    tessel.tap("Right", 10);
    EXPECT_NE(LastStatus(tessel).find("  太さ 80  "), std::string::npos) << LastStatus(tessel);
    const int atEighty = KnobLeft(tessel, slider);
    EXPECT_GT(atEighty, atSeventy + 8);
    EXPECT_LT(atEighty, atHundred);
}

TEST(Panel, TabHidesThePanelAndShowsItAgainUnlessAWidgetHasTheKeyboard) {
    TesselSession tessel(WithPanel());
    ASSERT_TRUE(tessel.ready()) << tessel.output();
    const ClientPoint inPanel = {4, PlaceOf(tessel, "tool-panel").h / 2};
    const ClientPoint below = BelowThePanel(tessel);
    tessel.moveTo(tessel.windowCentre());
    const auto shown = [&tessel](ClientPoint p) { return tessel.grab(p.x, p.y, 1, 1).at(0, 0); };
    const std::uint32_t panelColour = shown(inPanel);
    EXPECT_NE(panelColour, kBackground);
    EXPECT_NE(shown(below), kBackground);

    tessel.tap("Tab");
    EXPECT_EQ(shown(inPanel), kBackground);
    EXPECT_EQ(shown(below), kBackground);
    tessel.tap("Tab");
    EXPECT_EQ(shown(inPanel), panelColour);

    // A slider with the keyboard focus takes Tab: the focus moves, the panel stays.
    const Place slider = PlaceOf(tessel, "pen-size");
    tessel.click(slider.at(kKnob / 2, slider.h / 2));
    tessel.tap("Tab");
    tessel.moveTo(tessel.windowCentre());
    EXPECT_EQ(shown(inPanel), panelColour);
    tessel.click(below);
    tessel.tap("Tab");
    EXPECT_EQ(shown(inPanel), kBackground);
}

TEST(Panel, CtrlNAsksAboutUnsavedChangesFirst) {
    TesselSession tessel(WithPanel());
    ASSERT_TRUE(tessel.ready()) << tessel.output();
    tessel.drag({tessel.atCanvas(10, 10), tessel.atCanvas(100, 50)});
    const Picture painted = ExpectedCanvas({LineOp(10, 10, 100, 50, 1)});
    ASSERT_EQ(tessel.title(), "*Tessel");

    tessel.send("ctrl+n");
    ASSERT_TRUE(tessel.answerBox(kQuestionBox, "Escape")) << "Cancel goes back to the picture";
    tessel.sync();
    EXPECT_EQ(PlaceOf(tessel, "new-picture").w, 0) << "the size was asked for after Cancel";
    EXPECT_EQ(tessel.title(), "*Tessel");
    EXPECT_EQ(tessel.grabCanvas(), painted);

    tessel.send("ctrl+n");
    ASSERT_TRUE(tessel.answerBox(kQuestionBox, "alt+n")) << "No: the changes are let go";
    tessel.sync();
    EXPECT_GT(PlaceOf(tessel, "new-picture").w, 0) << tessel.output();
    tessel.tap("Return"); // OK: the default size
    EXPECT_EQ(LastLogged(tessel, "Tessel: 新しい画像: "), "128 × 128");
    EXPECT_EQ(tessel.title(), "Tessel");
    EXPECT_NE(LastStatus(tessel).find("128 × 128  倍率 1  "), std::string::npos) << LastStatus(tessel);
    tessel.ctrlTap("z");
    EXPECT_EQ(tessel.title(), "Tessel") << "the new picture's history has nothing to step back to";

    const fs::path saved = tessel.folder() / "new.png";
    ASSERT_TRUE(tessel.saveAs(saved));
    const Picture decoded = Decode(saved);
    const Picture white = ExpectedCanvas({});
    EXPECT_EQ(decoded, white) << DescribeDifference(decoded, white);
}

TEST(Panel, TheSizePanelMakesAnOpaqueWhitePictureOfTheChosenSize) {
    TesselSession tessel(WithPanel());
    ASSERT_TRUE(tessel.ready()) << tessel.output();
    tessel.ctrlTap("n"); // nothing unsaved: no question
    ASSERT_GT(PlaceOf(tessel, "new-picture").w, 0) << tessel.output();
    tessel.tap("Escape"); // Cancel
    EXPECT_EQ(tessel.waitForExit(0), -1000) << "Escape on the size panel ended the program";
    EXPECT_EQ(LastLogged(tessel, "Tessel: 新しい画像: "), "");
    EXPECT_EQ(tessel.grabCanvas(), ExpectedCanvas({})) << "the picture is still shown in the middle";

    tessel.ctrlTap("n");
    // Width 5 and height 1020 with the keys of the focused sliders.
    const Place width = PlaceOf(tessel, "width");
    const Place height = PlaceOf(tessel, "height");
    tessel.click(width.at(width.w / 2, width.h / 2));
    tessel.tap("Home");
    tessel.tap("Right", 4);
    tessel.click(height.at(height.w / 2, height.h / 2));
    tessel.tap("End");
    tessel.tap("Left", 4);
    tessel.click(PlaceOf(tessel, "ok").centre());
    EXPECT_EQ(LastLogged(tessel, "Tessel: 新しい画像: "), "5 × 1020");
    EXPECT_EQ(tessel.title(), "Tessel");
    EXPECT_NE(LastStatus(tessel).find("5 × 1020  倍率 0.5  "), std::string::npos)
        << "too high for the window at zoom 1: " << LastStatus(tessel);
    tessel.ctrlTap("z");
    EXPECT_EQ(tessel.title(), "Tessel");

    const fs::path saved = tessel.folder() / "tall.png";
    ASSERT_TRUE(tessel.saveAs(saved));
    const Picture decoded = Decode(saved, 5, 1020);
    ASSERT_FALSE(decoded.empty()) << "not a 5 × 1020 picture";
    int notWhite = 0;
    for (int y = 0; y < decoded.height; ++y) {
        for (int x = 0; x < decoded.width; ++x) {
            notWhite += decoded.at(x, y) == 0xFFFFFFFFu ? 0 : 1;
        }
    }
    EXPECT_EQ(notWhite, 0) << "pixels not opaque white";
}

} // namespace
} // namespace tessel_e2e
