// What the widgets make of the input: clicks, drags, the keyboard focus, the mouse and keys the
// GUI takes from the program, disabled widgets and misuse. Frames are driven from a key table
// and a pointer; the panels' places come from the frame before, as in the engine.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "gui/GuiTestSupport.hpp"

namespace orb {
namespace {

using namespace guitest;

// A panel of one line of widgets: two buttons, a check box, a slider of 0..10, a disabled
// button and a swatch. Each frame records what the widgets reported and where they are.
struct Sheet {
    Frames f;
    // Where each widget was in the last frame that showed the panel. While the panel is hidden the
    // entries stay as they were, which lets a test point at the place where a button used to be.
    std::map<std::string, RectF> at;
    // Counts the frames in which a widget returned true: presses for buttons and the swatch,
    // changes for the check box and the slider.
    std::map<std::string, int> clicks;
    bool checked = false;
    // Starts in the middle of 0..10, so that moves in both directions can be seen.
    std::int32_t value = 5;
    bool disabled = true;
    // When false the frame still runs but beginPanel is not called, as in a program that has
    // stopped showing the panel.
    bool shown = true;

    // The order of the calls is also the order in which Tab visits the widgets: a, b, check,
    // slider, swatch, with "off" between the last two only while it is enabled. Moving a call
    // changes what the focus tests expect.
    void frame() {
        f.frame([&] {
            if (!shown) {
                return;
            }
            f.gui.beginPanel(L"sheet", Vec2{100, 100});
            count("a", f.gui.button(L"A", L""));
            count("b", f.gui.button(L"B", L""));
            count("check", f.gui.checkBox(L"C", checked, L""));
            count("slider", f.gui.slider(L"S", value, 0, 10, L""));
            f.gui.beginDisabled(disabled);
            count("off", f.gui.button(L"Off", L""));
            f.gui.endDisabled();
            count("swatch", f.gui.picture(nullptr, Color(255, 0, 0, 255), Vec2{}, false, L""));
            f.gui.endPanel();
        });
    }
    // The widget call is the argument and so runs first; the rectangle read here is therefore that
    // widget's own. Nothing may be drawn between the two.
    void count(const char* name, bool reported) {
        at[name] = f.gui.lastWidgetRect();
        clicks[name] += reported ? 1 : 0;
    }
    // Runs frames until the panel's place is known (the first frame lays it out).
    Sheet() {
        frame();
        frame();
    }
    // Presses and releases the left button at a point, each in a frame of its own.
    void clickAt(double x, double y) {
        f.pointAt(x, y);
        f.press(kLeft);
        frame();
        f.release(kLeft);
        frame();
    }
    // Aims at the centre as of the last frame. The name must be one that the sheet records: an
    // unknown one would make an empty rectangle and click at (0, 0).
    void clickOn(const std::string& name) { clickAt(at[name].x + at[name].w / 2.0, at[name].y + at[name].h / 2.0); }
    // Press and release get a frame each, so two calls in a row are two separate strokes and not
    // one key held down.
    void key(std::uint8_t code) {
        f.press(code);
        frame();
        f.release(code);
        frame();
    }
};

TEST(GuiButton, OneClickPerPressAndReleaseOverIt) {
    Sheet s;
    s.clickOn("a");
    EXPECT_EQ(s.clicks["a"], 1);
    // Idle frames with the pointer still over the button: a click must be reported in one frame
    // only and not again while the pointer rests there.
    s.frame();
    s.frame();
    EXPECT_EQ(s.clicks["a"], 1) << "no click in the frames after";
    s.clickOn("a");
    EXPECT_EQ(s.clicks["a"], 2);
    EXPECT_EQ(s.clicks["b"], 0);
}

// The button belongs to whoever got the press, until it is released. The GUI therefore keeps the
// mouse button through the release, wherever the pointer is by then, and gives it back one frame
// later.
TEST(GuiButton, NoClickWhenTheReleaseIsOutsideIt) {
    for (const auto& [name, x, y] : std::vector<std::tuple<const char*, double, double>>{
             {"on the panel beside it", -1.0, 0.0}, {"outside every panel", 5.0, 5.0}}) {
        Sheet s;
        s.f.pointAt(s.at["a"]);
        s.f.press(kLeft);
        s.frame();
        // A negative x is only a mark for the first case. The second case uses its point as it is:
        // (5, 5) lies outside the panel, which begins at (100, 100).
        if (x < 0.0) {
            s.f.pointAt(s.at["b"]); // over another button of the same panel
        } else {
            s.f.pointAt(x, y);
        }
        s.frame();
        EXPECT_TRUE(s.f.gui.claim().keys[kLeft]) << name << ": the press stays the GUI's";
        s.f.release(kLeft);
        s.frame();
        EXPECT_TRUE(s.f.gui.claim().keys[kLeft]) << name << ": its release too";
        EXPECT_EQ(s.clicks["a"], 0) << name;
        EXPECT_EQ(s.clicks["b"], 0) << name;
        s.frame();
        EXPECT_FALSE(s.f.gui.claim().keys[kLeft]) << name << ": given back once released";
    }
}

// The reverse of the test above: a press that began outside is never taken over, neither when the
// pointer is dragged onto the panel nor when it is released over a button.
TEST(GuiMouse, APressThatBeganOutsideEveryPanelStaysTheProgramsOverAPanel) {
    Sheet s;
    s.f.pointAt(5, 5);
    s.f.press(kLeft);
    s.frame();
    EXPECT_FALSE(s.f.gui.claim().keys[kLeft]);
    EXPECT_FALSE(s.f.gui.wantsMouse());
    s.f.pointAt(s.at["a"]);
    s.frame();
    EXPECT_FALSE(s.f.gui.claim().keys[kLeft]) << "dragged over the panel: still the program's";
    EXPECT_FALSE(s.f.gui.wantsMouse());
    s.f.release(kLeft);
    s.frame();
    EXPECT_EQ(s.clicks["a"], 0) << "a release over a button is no click of it";
}

TEST(GuiMouse, OverAPanelTheGuiWantsTheMouseTakesItsButtonsAndTheWheel) {
    Sheet s;
    s.f.pointAt(s.at["a"].x - 3.0, s.at["a"].y); // the panel's padding: no widget
    s.frame();
    EXPECT_TRUE(s.f.gui.wantsMouse());
    EXPECT_TRUE(s.f.gui.claim().wheel);
    s.f.press(kRight);
    s.frame();
    EXPECT_TRUE(s.f.gui.claim().keys[kRight]);
    s.f.release(kRight);
    s.f.pointAt(5, 5);
    // Release and departure fall in the same frame. The claim must still hold here, or the program
    // would see the release of a press it was never given.
    s.frame();
    EXPECT_TRUE(s.f.gui.claim().keys[kRight]) << "the release of a press on the panel";
    EXPECT_TRUE(s.f.gui.wantsMouse()) << "up to its release";
    s.frame();
    EXPECT_FALSE(s.f.gui.claim().keys[kRight]);
    EXPECT_FALSE(s.f.gui.wantsMouse()) << "the pointer is off the panel";
    EXPECT_FALSE(s.f.gui.claim().wheel);
    // A hidden panel takes nothing, wherever it was.
    s.f.pointAt(s.at["a"]);
    s.shown = false;
    // Two frames, because the places of the panels come from the frame before: the first may still
    // work with the panel's old place, the second has none.
    s.frame();
    s.frame();
    EXPECT_FALSE(s.f.gui.wantsMouse());
    s.f.press(kLeft);
    s.frame();
    EXPECT_FALSE(s.f.gui.claim().keys[kLeft]);
}

TEST(GuiCheckBox, EachClickFlipsIt) {
    Sheet s;
    s.clickOn("check");
    EXPECT_TRUE(s.checked);
    EXPECT_EQ(s.clicks["check"], 1);
    s.clickOn("check");
    EXPECT_FALSE(s.checked);
    EXPECT_EQ(s.clicks["check"], 2);
}

// All three buttons share a label and have no id of their own, so only their order in the panel
// tells them apart.
TEST(GuiRadioButton, AClickChoosesItsValueAndReportsAChangeOnlyOnce) {
    Frames f;
    std::int32_t selected = 0;
    std::map<int, RectF> at;
    int changes = 0;
    auto frame = [&] {
        f.frame([&] {
            f.gui.beginPanel(L"r", Vec2{0, 0});
            for (int i = 0; i < 3; ++i) {
                changes += f.gui.radioButton(L"choice", selected, i, L"") ? 1 : 0;
                at[i] = f.gui.lastWidgetRect();
            }
            f.gui.endPanel();
        });
    };
    frame();
    frame();
    // The second number is the running total of changes, not the change of that step. From 0 the
    // choices are 2, 2 again, 1 and 0, giving totals of 1, 1, 2 and 3.
    for (const auto& [target, expectedChanges] : std::vector<std::pair<int, int>>{{2, 1}, {2, 1}, {1, 2}, {0, 3}}) {
        f.pointAt(at[target]);
        f.press(kLeft);
        frame();
        f.release(kLeft);
        frame();
        EXPECT_EQ(selected, target);
        EXPECT_EQ(changes, expectedChanges) << "choosing the chosen one again changes nothing";
    }
}

TEST(GuiToggle, AClickFlipsIt) {
    Frames f;
    bool on = false;
    RectF at;
    auto frame = [&] {
        f.frame([&] {
            f.gui.beginPanel(L"t", Vec2{0, 0});
            // The returned report is ignored; this test looks only at the value the toggle writes.
            f.gui.toggle(L"switch", on, L"");
            at = f.gui.lastWidgetRect();
            f.gui.endPanel();
        });
    };
    frame();
    frame();
    f.pointAt(at);
    f.press(kLeft);
    frame();
    f.release(kLeft);
    frame();
    EXPECT_TRUE(on);
}

TEST(GuiSlider, DraggedFromEndToEndCoversTheRangeAndClamps) {
    Sheet s;
    const RectF slider = s.at["slider"];
    // The track is after the label "S" (8 pixels) and its gap (6).
    const double trackLeft = slider.x + 8 + 6;
    s.f.pointAt(trackLeft, slider.y + slider.h / 2);
    s.f.press(kLeft);
    s.frame();
    // The value was 5, so the press alone moves it, without any drag.
    EXPECT_EQ(s.value, 0) << "a press at the track's left end";
    std::vector<std::int32_t> seen;
    // Steps of 4 pixels over 200 must be finer than the stretch of track that belongs to one
    // value, or the check below that each of the eleven values was seen would fail. The button
    // stays held throughout.
    for (double x = trackLeft; x <= trackLeft + 200; x += 4) {
        s.f.pointAt(x, slider.y - 40); // far above: a held drag follows the pointer's x only
        s.frame();
        seen.push_back(s.value);
    }
    EXPECT_EQ(s.value, 10) << "past the right end: the maximum";
    // Sorted means that the value never steps back while the pointer moves to the right.
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    for (int v = 0; v <= 10; ++v) {
        EXPECT_NE(std::find(seen.begin(), seen.end(), v), seen.end()) << v;
    }
    // Still the same drag, now far to the left of the track.
    s.f.pointAt(0, 0);
    s.frame();
    EXPECT_EQ(s.value, 0) << "past the left end: the minimum";
    s.f.release(kLeft);
    s.frame();
}

TEST(GuiSlider, RealSliderClampsAndReadsNotANumberAsTheMinimum) {
    Frames f;
    // Drawing alone must not write to the value, so it stays not-a-number until the slider is
    // moved. The checks use isnan because such a value is not equal even to itself.
    double value = std::nan("");
    RectF at;
    bool changed = false;
    auto frame = [&] {
        f.frame([&] {
            f.gui.beginPanel(L"s", Vec2{0, 0});
            // The bounds are given the wrong way round on purpose. The report is overwritten each
            // frame, so the variable speaks of the latest frame only.
            changed = f.gui.slider(L"", value, 2.0, -2.0, L"");
            at = f.gui.lastWidgetRect();
            f.gui.endPanel();
        });
    };
    frame();
    frame();
    EXPECT_TRUE(std::isnan(value)) << "left as it is until moved";
    // A press that begins beside the slider must not take hold of it, although dragging past its
    // end later in this test does move it.
    f.pointAt(at.x + at.w + 500, at.y);
    f.press(kLeft);
    frame(); // not over it: nothing
    EXPECT_TRUE(std::isnan(value));
    f.release(kLeft);
    frame();
    // With an empty label the press one pixel inside the left edge is expected to give exactly the
    // lower bound, -2.
    f.pointAt(at.x + 1, at.y + at.h / 2);
    f.press(kLeft);
    frame();
    EXPECT_TRUE(changed);
    EXPECT_EQ(value, -2.0) << "min and max in either order";
    // The button has not been released since the press, so this is a drag past the right end and
    // gives the upper bound.
    f.pointAt(at.x + 10000, at.y);
    frame();
    EXPECT_EQ(value, 2.0);
}

// The click puts the focus on a, and each later step depends on where the one before left it. Tab
// leads to b, three more lead past check and slider to the swatch, one more wraps to a, and
// Shift+Tab returns to the swatch.
TEST(GuiFocus, AClickFocusesTabMovesSpaceAndReturnPressAndTheKeysAreTaken) {
    Sheet s;
    s.disabled = true;
    s.clickOn("a");
    ASSERT_EQ(s.clicks["a"], 1);
    EXPECT_TRUE(s.f.gui.wantsKeyboard());
    s.f.press(kTab);
    s.frame();
    EXPECT_TRUE(s.f.gui.claim().keys[kTab]);
    s.f.release(kTab);
    s.frame();
    EXPECT_TRUE(s.f.gui.claim().keys[kTab]) << "taken until released";
    s.frame();
    EXPECT_FALSE(s.f.gui.claim().keys[kTab]);
    s.f.press(kSpace);
    s.frame();
    EXPECT_TRUE(s.f.gui.claim().keys[kSpace]);
    // Counted while the key is still down: a key acts on its press, whereas a mouse click waits
    // for the release.
    EXPECT_EQ(s.clicks["b"], 1) << "Tab moved the focus to the next button";
    s.f.release(kSpace);
    s.frame();
    s.key(kEnter);
    EXPECT_EQ(s.clicks["b"], 2);
    EXPECT_EQ(s.clicks["a"], 1);
    // Tab past the check box and the slider: the disabled button is skipped, the swatch is next.
    s.key(kTab);
    s.key(kTab);
    s.key(kTab);
    s.key(kSpace);
    EXPECT_EQ(s.clicks["swatch"], 1);
    EXPECT_EQ(s.clicks["off"], 0);
    // Tab wraps to the first; Shift+Tab goes back to the last.
    s.key(kTab);
    s.key(kSpace);
    EXPECT_EQ(s.clicks["a"], 2);
    // Held over the whole Tab stroke, press and release, and let go before Space so that Space
    // arrives without it.
    s.f.press(kShift);
    s.key(kTab);
    s.f.release(kShift);
    s.key(kSpace);
    EXPECT_EQ(s.clicks["swatch"], 2);
}

// From 5 the value goes to 6, then by two strokes to the left to 4, to 10 with End, to 0 with
// Home, and stays at 0 on one more stroke to the left.
TEST(GuiFocus, ArrowsHomeAndEndMoveAFocusedSlider) {
    Sheet s;
    s.clickOn("check"); // focus the check box, then Tab to the slider
    s.key(kTab);
    const std::int32_t start = s.value;
    s.key(kArrowRight);
    EXPECT_EQ(s.value, start + 1);
    s.key(kArrowLeft);
    s.key(kArrowLeft);
    EXPECT_EQ(s.value, start - 1);
    // Pressed by hand instead of through key(), because the claim has to be looked at while the
    // key is down.
    s.f.press(kEnd);
    s.frame();
    EXPECT_EQ(s.value, 10);
    EXPECT_TRUE(s.f.gui.claim().keys[kEnd]);
    s.f.release(kEnd);
    s.frame();
    s.key(kHome);
    EXPECT_EQ(s.value, 0);
    s.key(kArrowLeft);
    EXPECT_EQ(s.value, 0) << "clamped";
    // Space is no slider key: the program keeps it.
    s.f.press(kSpace);
    s.frame();
    EXPECT_FALSE(s.f.gui.claim().keys[kSpace]);
    s.f.release(kSpace);
    s.frame();
}

// Each way of losing the focus is tried on a fresh sheet. Space must then reach the program and
// must not press the button that had the focus.
TEST(GuiFocus, TheKeyboardGoesBackOnAClickElsewhereOrWhenThePanelIsGone) {
    struct Case {
        const char* name;
        std::function<void(Sheet&)> giveBack;
    };
    const Case cases[] = {
        {"a click outside the panel", [](Sheet& s) { s.clickAt(5, 5); }},
        {"a click on the panel's empty padding", [](Sheet& s) { s.clickAt(s.at["a"].x - 3, s.at["a"].y + 2); }},
        {"the panel not shown", [](Sheet& s) {
             // A single frame without the panel is enough: the focus is not restored when the
             // panel comes back in the next one.
             s.shown = false;
             s.frame();
             s.shown = true;
             s.frame();
         }},
    };
    for (const Case& c : cases) {
        Sheet s;
        s.clickOn("a");
        ASSERT_TRUE(s.f.gui.wantsKeyboard()) << c.name;
        c.giveBack(s);
        EXPECT_FALSE(s.f.gui.wantsKeyboard()) << c.name;
        s.f.press(kSpace);
        s.frame();
        EXPECT_FALSE(s.f.gui.claim().keys[kSpace]) << c.name;
        // The one click is the one that gave the button its focus.
        EXPECT_EQ(s.clicks["a"], 1) << c.name;
        s.f.release(kSpace);
        s.frame();
    }
}

TEST(GuiDisabled, ADisabledWidgetTakesNoClickAndNoFocusAndIsDrawnGreyed) {
    Sheet s;
    s.clickOn("off");
    EXPECT_EQ(s.clicks["off"], 0);
    EXPECT_FALSE(s.f.gui.wantsKeyboard());
    bool greyText = false;
    // Searches the drawing of the last frame for the text "Off" in the disabled colour; the check
    // fails as well if the text is not drawn at all.
    for (const gui::DrawCommand& c : s.f.gui.drawList().commands()) {
        greyText = greyText || (c.shape == gui::Shape::Text && s.f.gui.drawList().textOf(c) == L"Off" &&
                                c.color == s.f.gui.colors().textDisabled);
    }
    EXPECT_TRUE(greyText);
    s.disabled = false;
    // A frame with the button enabled before the click, so that the press already finds it live.
    s.frame();
    s.clickOn("off");
    EXPECT_EQ(s.clicks["off"], 1);
}

// Calls without a panel around them, including an end without a begin, must do nothing: no
// drawing, no report and no change to the values passed in.
TEST(GuiMisuse, WidgetsOutsideAPanelShowNothingAndReportNothing) {
    Frames f;
    bool flag = false;
    std::int32_t value = 3;
    f.frame([&] {
        EXPECT_FALSE(f.gui.button(L"x", L""));
        EXPECT_FALSE(f.gui.checkBox(L"x", flag, L""));
        EXPECT_FALSE(f.gui.slider(L"x", value, 0, 5, L""));
        f.gui.text(L"x");
        f.gui.newLine();
        f.gui.horizontalRule();
        f.gui.endPanel();
        f.gui.endDisabled();
    });
    EXPECT_TRUE(f.gui.drawList().commands().empty());
    EXPECT_EQ(value, 3);
}

// The first frame leaves three things open: the outer panel, the inner panel and a disabled range.
// Beginning the inner panel ends the outer one and the end of the frame closes the rest, so both
// panels have a rectangle afterwards.
TEST(GuiMisuse, APanelBegunInsideAnotherEndsItAndOneLeftOpenIsClosed) {
    Frames f;
    f.frame([&] {
        f.gui.beginPanel(L"outer", Vec2{0, 0});
        f.gui.button(L"a", L"");
        f.gui.beginPanel(L"inner", Vec2{200, 0});
        f.gui.button(L"b", L"");
        f.gui.beginDisabled(true);
    });
    ASSERT_TRUE(f.gui.panelRect(L"outer").has_value());
    ASSERT_TRUE(f.gui.panelRect(L"inner").has_value());
    EXPECT_EQ(f.gui.panelRect(L"inner")->x, 200.0);
    // The disabled range left open does not reach the next frame.
    RectF at;
    int clicks = 0;
    auto frame = [&] {
        f.frame([&] {
            f.gui.beginPanel(L"outer", Vec2{0, 0});
            clicks += f.gui.button(L"a", L"") ? 1 : 0;
            at = f.gui.lastWidgetRect();
            f.gui.endPanel();
        });
    };
    frame();
    f.pointAt(at);
    f.press(kLeft);
    frame();
    f.release(kLeft);
    frame();
    // The button is drawn outside any disabled range in these frames; were the earlier range still
    // in force, the count would be 0.
    EXPECT_EQ(clicks, 1);
}

TEST(GuiFrames, AnUnchangedGuiListsTheSameDrawingAndAHoverChangesIt) {
    Sheet s;
    s.f.pointAt(5, 5);
    s.frame();
    // Taken by value, because the frames that follow replace what the draw list holds.
    const std::vector<gui::DrawCommand> first = s.f.gui.drawList().commands();
    s.frame();
    const std::vector<gui::DrawCommand>& again = s.f.gui.drawList().commands();
    ASSERT_EQ(again.size(), first.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(again[i].rect, first[i].rect) << i;
        EXPECT_EQ(again[i].color, first[i].color) << i;
    }
    // The same sheet with only the pointer moved, so a colour that differs from the first drawing
    // can come from nothing but the hover.
    s.f.pointAt(s.at["a"]);
    s.frame();
    bool differs = false;
    for (std::size_t i = 0; i < first.size(); ++i) {
        differs = differs || !(s.f.gui.drawList().commands()[i].color == first[i].color);
    }
    EXPECT_TRUE(differs) << "hovering a button changes its look";
}

} // namespace
} // namespace orb
