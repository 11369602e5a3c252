// How panels lay out their widgets: left to right, wrapped at NewLine, the panel as large as its
// content, in points times the scale; and ids that stay the same from frame to frame.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "GUI/FlowLayout.hpp"
#include "GUI/WidgetIds.hpp"
#include "gui/GuiTestSupport.hpp"

namespace orb {
namespace {

using guitest::Frames;

// A rectangle that Google Test can compare and print. The comparison is exact, which works because
// the expected values are whole numbers and sums of them.
struct Placed {
    double x, y, w, h;
    friend bool operator==(const Placed&, const Placed&) = default;
};

Placed Of(const RectF& r) { return Placed{r.x, r.y, r.w, r.h}; }

// Found by Google Test through the type's namespace, so a failed case shows (x, y, w, h) instead
// of raw bytes.
std::ostream& operator<<(std::ostream& out, const Placed& p) {
    return out << '(' << p.x << ", " << p.y << ", " << p.w << ", " << p.h << ')';
}

// A layout step: a widget of w × h, a gap, a new line or a band.
struct Step {
    // Decides which of the numbers below count: a widget uses both, a space only the width, a band
    // only the height and a new line neither.
    char kind; // 'w' widget, 's' space, 'n' new line, 'b' band
    double w = 0.0;
    double h = 0.0;
};

// The placed list has no entry for spaces and new lines, so it can be shorter than the steps. The
// panel is the outer rectangle with the padding on both sides, which is why the sums in the table
// end in + 16.
struct FlowCase {
    const char* name;
    std::vector<Step> steps;
    std::vector<Placed> placed; // of the widgets and bands, in order
    Placed panel;
};

// Origin (100, 50), padding 8, gap 6, line gap 4, empty rows 24 high.
const FlowCase kFlowCases[] = {
    {"OneLineLeftToRight",
     {{'w', 10, 24}, {'w', 20, 24}, {'w', 30, 24}},
     {{108, 58, 10, 24}, {124, 58, 20, 24}, {150, 58, 30, 24}},
     {100, 50, 10 + 6 + 20 + 6 + 30 + 16, 24 + 16}},
    {"NewLineWrapsBelowTheTallest",
     {{'w', 10, 24}, {'w', 20, 40}, {'n'}, {'w', 50, 24}},
     {{108, 58, 10, 24}, {124, 58, 20, 40}, {108, 58 + 40 + 4, 50, 24}},
     {100, 50, 50 + 16, 40 + 4 + 24 + 16}},
    {"TheWidestLineSetsTheWidth",
     {{'w', 80, 24}, {'n'}, {'w', 10, 24}, {'w', 10, 24}},
     {{108, 58, 80, 24}, {108, 86, 10, 24}, {124, 86, 10, 24}},
     {100, 50, 80 + 16, 24 + 4 + 24 + 16}},
    {"SpaceWidensTheLine",
     {{'w', 10, 24}, {'s', 12}, {'w', 10, 24}},
     {{108, 58, 10, 24}, {108 + 10 + 12 + 6, 58, 10, 24}},
     {100, 50, 10 + 12 + 6 + 10 + 16, 24 + 16}},
    {"NewLineOnAnEmptyLineLeavesAnEmptyRow",
     {{'w', 10, 24}, {'n'}, {'n'}, {'w', 10, 24}},
     {{108, 58, 10, 24}, {108, 58 + 28 + 28, 10, 24}},
     {100, 50, 10 + 16, 24 + 4 + 24 + 4 + 24 + 16}},
    {"BandIsALineOfItsOwnAndNeedsNoNewLineAfterIt",
     {{'w', 10, 24}, {'b', 0, 1}, {'n'}, {'w', 10, 24}},
     {{108, 58, 10, 24}, {108, 86, 0, 1}, {108, 91, 10, 24}},
     {100, 50, 10 + 16, 24 + 4 + 1 + 4 + 24 + 16}},
    {"EmptyPanelIsItsPadding", {}, {}, {100, 50, 16, 16}},
    {"TrailingNewLineAddsNothingBelow",
     {{'w', 10, 24}, {'n'}},
     {{108, 58, 10, 24}},
     {100, 50, 10 + 16, 24 + 16}},
};

class Flow : public ::testing::TestWithParam<FlowCase> {};

TEST_P(Flow, PlacesWidgetsAndSizesThePanel) {
    gui::FlowLayout layout;
    // Padding 8, gap 6 and line gap 4 are the numbers behind the whole table: the first widget is
    // at 100 + 8 = 108 and 50 + 8 = 58, and a second one after a width of 10 is at 108 + 10 + 6 =
    // 124.
    layout.begin(Vec2{100, 50}, 8, 6, 4);
    std::vector<Placed> placed;
    for (const Step& step : GetParam().steps) {
        switch (step.kind) {
        case 'w': placed.push_back(Of(layout.place(step.w, step.h))); break;
        case 's': layout.space(step.w); break;
        // The 24 is the height of the row that is left when the line is still empty. Two new lines
        // after a widget 24 high put the next one at 58 + (24 + 4) + (24 + 4) = 114, while after a
        // single one it is at 86.
        case 'n': layout.newLine(24); break;
        // The table expects a width of 0 for a band: lines that follow may still widen the panel,
        // so its final width is not known at this point.
        case 'b': placed.push_back(Of(layout.band(step.h))); break;
        }
    }
    EXPECT_EQ(placed, GetParam().placed);
    EXPECT_EQ(Of(layout.panel()), GetParam().panel);
}

INSTANTIATE_TEST_SUITE_P(GuiLayout, Flow, ::testing::ValuesIn(kFlowCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The panel's widgets through the context: sizes from the text and the style, scaled.
TEST(GuiLayout, PanelSizesItselfToItsWidgetsAtEveryScale) {
    // At the second scale paddings, gaps and heights double but the text does not, so a width that
    // wrongly scaled its text, or left its padding unscaled, fails there.
    for (const double scale : {1.0, 2.0}) {
        Frames f;
        f.gui.setScale(scale);
        std::map<std::string, Placed> at;
        bool checked = false;
        f.frame([&] {
            f.gui.beginPanel(L"p", Vec2{10, 20});
            f.gui.button(L"OK", L"");
            at["ok"] = Of(f.gui.lastWidgetRect());
            f.gui.checkBox(L"abc", checked, L"");
            at["check"] = Of(f.gui.lastWidgetRect());
            f.gui.newLine();
            f.gui.text(L"hello");
            at["text"] = Of(f.gui.lastWidgetRect());
            f.gui.horizontalRule();
            f.gui.endPanel();
        });
        const double s = scale;
        // Text is 8 pixels a character whatever the scale (the font is made at the scaled size).
        const Placed ok{10 + 8 * s, 20 + 8 * s, 16 + 20 * s, 24 * s};
        // At scale 1 the button is at (18, 28) and 36 wide, 16 for two characters and 20 around
        // them. At scale 2 it is at (26, 36) and 16 + 40 = 56 wide.
        EXPECT_EQ(at["ok"], ok) << scale;
        EXPECT_EQ(at["check"], (Placed{ok.x + ok.w + 6 * s, ok.y, 16 * s + 6 * s + 24, 24 * s})) << scale;
        EXPECT_EQ(at["text"], (Placed{10 + 8 * s, ok.y + 24 * s + 6 * s, 40, 24 * s})) << scale;
        // The first line is the widest and sets the content's width: at scale 1 the check box runs
        // from 60 to 106, so the width is 106 - 18 = 88, against 40 for the text below.
        const double contentWidth = at["check"].x + at["check"].w - ok.x;
        const double ruleThickness = s;
        const std::optional<RectF> panel = f.gui.panelRect(L"p");
        ASSERT_TRUE(panel.has_value());
        // At scale 1 this is 88 + 16 = 104 wide and 24 + 6 + 24 + 6 + 1 + 16 = 77 high; at scale 2
        // it is 168 by 154.
        EXPECT_EQ(Of(*panel), (Placed{10, 20, contentWidth + 16 * s,
                                      24 * s + 6 * s + 24 * s + 6 * s + ruleThickness + 16 * s}))
            << scale;
        // The rule spans the content's width.
        bool foundRule = false;
        for (const gui::DrawCommand& c : f.gui.drawList().commands()) {
            // The rule is recognised by its shape, thickness and colour. The flag is needed
            // because the width check inside would pass unnoticed if no command matched.
            if (c.shape == gui::Shape::Fill && c.rect.h == ruleThickness && c.color == f.gui.colors().rule) {
                EXPECT_EQ(c.rect.w, contentWidth);
                foundRule = true;
            }
        }
        EXPECT_TRUE(foundRule);
    }
}

TEST(GuiLayout, PanelRectIsTheLastFramesUntilThePanelEndsAndNoneOnceItIsNotCalled) {
    Frames f;
    EXPECT_FALSE(f.gui.panelRect(L"p").has_value());
    f.frame([&] {
        f.gui.beginPanel(L"p", Vec2{0, 0});
        f.gui.button(L"OK", L"");
        f.gui.endPanel();
    });
    const RectF first = *f.gui.panelRect(L"p");
    // The second frame moves the panel from 0 to 5, so the old and the new rectangle can be told
    // apart before the panel begins and after it has ended.
    f.frame([&] {
        EXPECT_EQ(Of(*f.gui.panelRect(L"p")), Of(first)) << "the last frame's while not yet laid out";
        f.gui.beginPanel(L"p", Vec2{5, 5});
        f.gui.button(L"OK", L"");
        f.gui.endPanel();
        EXPECT_EQ(f.gui.panelRect(L"p")->x, 5.0) << "this frame's once ended";
    });
    // The panel is looked for one frame later, because a query inside this empty frame would still
    // be answered from the frame before it.
    f.frame([] {});
    f.frame([&] { EXPECT_FALSE(f.gui.panelRect(L"p").has_value()); });
}

TEST(GuiIds, StayTheSameAcrossFramesAndDifferByPanelLabelIdAndOrder) {
    gui::WidgetIds ids;
    const gui::WidgetId a = gui::PanelIdOf(L"a");
    const gui::WidgetId b = gui::PanelIdOf(L"b");
    auto frame = [&] {
        // Equal calls within a frame get different ids by their order. That order has to start
        // again here, or the second frame could not give the same list as the first.
        ids.beginFrame();
        // The first two differ only in order, the third by its explicit id and the fourth by its
        // panel. The pair "ab" with "c" and "a" with "bc" would be the same if label and id were
        // simply joined, and the last has neither.
        return std::vector<gui::WidgetId>{ids.make(a, L"保存", L""), ids.make(a, L"保存", L""), ids.make(a, L"保存", L"x"),
                                          ids.make(b, L"保存", L""), ids.make(a, L"ab", L"c"), ids.make(a, L"a", L"bc"),
                                          ids.make(a, L"", L"")};
    };
    const std::vector<gui::WidgetId> first = frame();
    EXPECT_EQ(frame(), first);
    for (std::size_t i = 0; i < first.size(); ++i) {
        // Zero must never be given out, since it stands for no widget; the test below relies on
        // that when it checks the focus.
        EXPECT_NE(first[i], 0u);
        for (std::size_t j = i + 1; j < first.size(); ++j) {
            EXPECT_NE(first[i], first[j]) << i << " and " << j;
        }
    }
}

TEST(GuiIds, AnExplicitIdKeepsAWidgetsIdentityWhenWidgetsBeforeItComeAndGo) {
    Frames f;
    bool flag = false;
    // Focus the check box with its own id, then show a second one before it with the same label.
    f.frame([&] {
        f.gui.beginPanel(L"p", Vec2{0, 0});
        f.gui.checkBox(L"x", flag, L"mine");
        f.gui.endPanel();
    });
    RectF box;
    f.frame([&] {
        f.gui.beginPanel(L"p", Vec2{0, 0});
        f.gui.checkBox(L"x", flag, L"mine");
        box = f.gui.lastWidgetRect();
        f.gui.endPanel();
    });
    f.pointAt(box);
    // Only the press is needed: the focus is already set in the frame that sees it, and is read
    // there before the frame ends.
    f.press(guitest::kLeft);
    gui::WidgetId focused = 0;
    f.frame([&] {
        f.gui.beginPanel(L"p", Vec2{0, 0});
        f.gui.checkBox(L"x", flag, L"mine");
        f.gui.endPanel();
        focused = f.gui.focused();
    });
    ASSERT_NE(focused, 0u);
    f.release(guitest::kLeft);
    // Release and departure come together, so the press does not end as a click on the box, and no
    // new press happens elsewhere that could take the focus away.
    f.pointAt(-50, -50);
    f.frame([&] {
        f.gui.beginPanel(L"p", Vec2{0, 0});
        // This new box has the same label but no id, and it pushes the focused one to second
        // place. An identity made from label and order alone would now hand the focus to the wrong
        // box.
        f.gui.checkBox(L"x", flag, L"");
        EXPECT_EQ(f.gui.idFor(L"p", L"x", L"mine"), focused);
        f.gui.checkBox(L"x", flag, L"mine");
        f.gui.endPanel();
    });
    EXPECT_EQ(f.gui.focused(), focused) << "the focus stays with the widget of that id";
}

} // namespace
} // namespace orb
