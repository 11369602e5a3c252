// Still frames that repeat the last one lay nothing out, and answer, place and draw exactly as a
// GUI that lays out every frame: two GUIs driven alike through a seeded run of frames.

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "GuiTestSupport.hpp"

namespace orb {
namespace {

// Counts the texts measured: a frame that lays nothing out measures none.
class CountingMetrics final : public gui::TextMetrics {
public:
    double width(std::wstring_view text) override {
        ++measured;
        return 8.0 * static_cast<double>(text.size());
    }
    double height() override { return 16.0; }
    int measured = 0;
};

// The program's state, which its own code changes now and then besides the GUI.
struct Program {
    bool check = false;
    bool toggle = true;
    std::int32_t tool = 1;
    std::int32_t size = 10;
    double amount = 0.25;
    bool disabled = false;
    int label = 0;
    Vec2 at{10, 10};
    bool second = true;
};

// One GUI and what its frames answered and placed, written down call by call.
struct Side {
    CountingMetrics metrics;
    gui::GuiContext gui{metrics};
    Program program;
    std::ostringstream seen;

    void note(const char* what, bool answer) {
        const RectF r = gui.lastWidgetRect();
        seen << what << ' ' << answer << ' ' << r.x << ',' << r.y << ',' << r.w << ',' << r.h << '\n';
    }

    void frame(const gui::FrameInput& input) {
        const gui::InputClaim claim = gui.beginFrame(input);
        for (bool key : claim.keys) {
            seen << key;
        }
        seen << claim.wheel << gui.wantsMouse() << gui.wantsKeyboard() << '\n';
        Program& p = program;
        gui.beginPanel(L"main", p.at);
        note("button", gui.button(p.label % 3 == 0 ? L"保存" : L"開く", L""));
        note("check", gui.checkBox(L"表示", p.check, L""));
        gui.newLine();
        for (std::int32_t t = 0; t < 3; ++t) {
            note("radio", gui.radioButton(L"道具", p.tool, t, L""));
        }
        gui.beginDisabled(p.disabled);
        note("toggle", gui.toggle(L"格子", p.toggle, L""));
        gui.endDisabled();
        gui.newLine();
        note("size", gui.slider(L"太さ", p.size, 1, 100, L""));
        gui.newLine();
        note("amount", gui.slider(L"", p.amount, 0.0, 1.0, L"amount"));
        gui.horizontalRule();
        gui.text(p.label % 2 == 0 ? L"倍率 1" : L"倍率 2.5");
        gui.space(4.0);
        for (int i = 0; i < 8; ++i) {
            note("swatch", gui.picture(nullptr, Color(30 * i, 100, 200, 255), Vec2{18, 18}, i == p.tool, L"s"));
        }
        gui.endPanel();
        if (p.second) {
            gui.beginPanel(L"second", Vec2{300, 20});
            note("ok", gui.button(L"OK", L""));
            gui.endPanel();
        }
        const gui::DrawList& list = gui.endFrame();
        seen << list.commands().size() << ' ' << gui.focused() << ' ' << p.check << p.toggle << p.tool << ' ' << p.size
             << ' ' << p.amount << '\n';
        if (const auto r = gui.panelRect(L"main")) {
            seen << r->x << ',' << r->y << ',' << r->w << ',' << r->h << '\n';
        }
    }
};

TEST(GuiRepeat, StillFramesRepeatTheLastOneAsIfLaidOutAgain) {
    Side repeating;
    Side laidOut;
    laidOut.gui.allowRepeating(false);
    std::mt19937 random(20261218);
    gui::FrameInput input;
    input.pointer = Vec2{40, 30};
    int repeated = 0;
    int stillFrames = 0;
    for (int frame = 0; frame < 3000; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        input.previousKeys = input.keys;
        const int what = static_cast<int>(random() % 40);
        Program change = repeating.program;
        bool still = false;
        if (what == 0) {
            input.pointer = Vec2{static_cast<double>(random() % 360), static_cast<double>(random() % 260)};
        } else if (what == 1) {
            input.keys[guitest::kLeft] = input.keys[guitest::kLeft] ? 0 : 0x80; // press or release
        } else if (what == 2) {
            const std::uint8_t keys[] = {guitest::kTab, guitest::kSpace, guitest::kEnter, guitest::kArrowLeft,
                                         guitest::kArrowRight, guitest::kHome, guitest::kEnd};
            const std::uint8_t key = keys[random() % std::size(keys)];
            input.keys[key] = input.keys[key] ? 0 : 0x80;
        } else if (what == 3) {
            change.check = !change.check;
        } else if (what == 4) {
            change.size = 1 + static_cast<std::int32_t>(random() % 100);
        } else if (what == 5) {
            change.disabled = !change.disabled;
        } else if (what == 6) {
            ++change.label;
        } else if (what == 7) {
            change.at = Vec2{static_cast<double>(random() % 40), static_cast<double>(random() % 40)};
        } else if (what == 8) {
            change.second = !change.second;
        } else if (what == 9) {
            input.pointer.x += 1.0; // a move within a widget
        } else {
            still = true;
        }
        // The program's own changes reach both alike; the GUI's changes are each side's own.
        repeating.program = change;
        laidOut.program.check = change.check;
        laidOut.program.size = change.size;
        laidOut.program.disabled = change.disabled;
        laidOut.program.label = change.label;
        laidOut.program.at = change.at;
        laidOut.program.second = change.second;

        const int measuredBefore = repeating.metrics.measured;
        repeating.frame(input);
        laidOut.frame(input);
        ASSERT_EQ(repeating.seen.str(), laidOut.seen.str());
        ASSERT_TRUE(repeating.gui.drawList().sameAs(laidOut.gui.drawList()));
        if (repeating.gui.repeatedLastFrame()) {
            ++repeated;
            EXPECT_EQ(repeating.metrics.measured, measuredBefore) << "a repeated frame measures no text";
        }
        stillFrames += still ? 1 : 0;
        repeating.seen.str("");
        laidOut.seen.str("");
    }
    // Most still frames repeat (those after a change lay out once more).
    EXPECT_GT(repeated, stillFrames / 2);
    EXPECT_EQ(laidOut.metrics.measured > 0, true);
}

} // namespace
} // namespace orb
