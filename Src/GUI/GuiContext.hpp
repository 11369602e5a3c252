#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "GUI/FlowLayout.hpp"
#include "GUI/GuiDrawList.hpp"
#include "GUI/GuiStyle.hpp"
#include "GUI/TextMetrics.hpp"
#include "GUI/WidgetIds.hpp"
#include "Orbel/Image.hpp"
#include "Orbel/Texture.hpp"
#include "Orbel/Types.hpp"

namespace orb {
class Texture;
}

namespace orb::gui {

using KeyTable = std::array<std::uint8_t, 256>;

// What the GUI reads of one input snapshot: the pointer in client pixels and the key table
// (mouse buttons are keys 0x01, 0x02, 0x04, 0x05, 0x06), now and at the snapshot before.
struct FrameInput {
    Vec2 pointer;
    KeyTable keys{};
    KeyTable previousKeys{};
};

// What the GUI takes of the snapshot: those keys and buttons read as up for the program, and
// the wheel as still.
struct InputClaim {
    std::array<bool, 256> keys{};
    bool wheel = false;
};

enum class WidgetKind : std::uint8_t { Button, CheckBox, Radio, Toggle, Slider, Picture };

// The GUI of one program without drawing or input devices: panels laid out, widgets hit-tested
// and focused, the frame's drawing listed. A frame is beginFrame, the program's calls, endFrame.
class GuiContext {
public:
    explicit GuiContext(TextMetrics& metrics) : m_metrics(metrics) {}

    // Client pixels per point.
    void setScale(double scale);
    double scale() const { return m_scale; }

    // Right after the input snapshot: who owns the mouse and which keys the GUI uses, from the
    // panels of the last frame.
    const InputClaim& beginFrame(const FrameInput& input);
    // Closes what the program left open and keeps the panels' places and widget order for the
    // next frame. The list stays valid until the next beginFrame.
    const DrawList& endFrame();
    const DrawList& drawList() const { return m_draw; }

    bool beginPanel(std::wstring_view name, const Vec2& position);
    void endPanel();
    // The panel's rectangle this frame once ended, else the last frame's; none when not shown.
    std::optional<RectF> panelRect(std::wstring_view name) const;

    // The rectangle of the widget placed last in the open panel (empty outside a panel).
    RectF lastWidgetRect() const {
        return m_repeating ? m_repeatedRect : (m_panel != 0 ? m_layout.last() : RectF{});
    }

    bool button(std::wstring_view label, std::wstring_view id);
    bool checkBox(std::wstring_view label, bool& checked, std::wstring_view id);
    bool radioButton(std::wstring_view label, std::int32_t& selected, std::int32_t value, std::wstring_view id);
    bool toggle(std::wstring_view label, bool& on, std::wstring_view id);
    bool slider(std::wstring_view label, std::int32_t& value, std::int32_t min, std::int32_t max,
                std::wstring_view id);
    bool slider(std::wstring_view label, double& value, double min, double max, std::wstring_view id);
    void text(std::wstring_view text);
    // A texture (or, when null, a colour swatch) of `size` points.
    bool picture(const orb::Texture* texture, Color color, const Vec2& size, bool selected, std::wstring_view id);
    void space(double points);
    void newLine();
    void horizontalRule();
    void beginDisabled(bool disabled);
    void endDisabled();

    bool wantsMouse() const { return m_wantsMouse; }
    bool wantsKeyboard() const { return m_focus != 0; }
    const InputClaim& claim() const { return m_claim; }
    WidgetId focused() const { return m_focus; }
    // The id the next widget with this label and id gets in the open panel (for tests).
    WidgetId idFor(std::wstring_view panel, std::wstring_view label, std::wstring_view id);
    // Whether the frame that ended last repeated the one before it: the same calls with the same
    // input, so that nothing was laid out and the drawing is the one listed before.
    bool repeatedLastFrame() const { return m_repeated; }
    // Whether still frames may repeat the last one (on unless a test compares without it).
    void allowRepeating(bool allowed) { m_repeatAllowed = allowed; }

    const GuiMetrics& metrics() const { return m_sizes; }
    const GuiColors& colors() const { return m_colors; }

private:
    // ---- frames that repeat the last one (GuiRepeat.cpp) ----------------------------------------
    // A frame whose input is as still as the last frame's (no key or button changed, the pointer
    // where it was, nothing held, the same focus) and whose calls are the last frame's, argument
    // for argument, lays nothing out: each call is compared with the one made at its place last
    // frame and answers as it did (no change), and the last frame's drawing stands. At the first
    // call that differs, the calls that matched are made again for real, and the frame goes on
    // as any other.
    enum class CallKind : std::uint8_t {
        BeginPanel, EndPanel, Button, CheckBox, Radio, Toggle, SliderInt, SliderReal, Text, Picture, Space,
        NewLine, Rule, BeginDisabled, EndDisabled
    };
    // A call as made (its texts not owned).
    struct CallKey {
        CallKind kind;
        std::wstring_view text; // label, panel name or text
        std::wstring_view id;
        double x = 0.0, y = 0.0, z = 0.0;
        std::int64_t n = 0;
        Color color{0, 0, 0, 0};
        const orb::Texture* texture = nullptr;
    };
    // A call as kept for the next frame: its texts in the frame's text store, its texture (if it
    // drew one) among the frame's textures.
    struct Call {
        CallKind kind = CallKind::EndPanel;
        bool hasTexture = false;
        Color color{0, 0, 0, 0};
        std::uint32_t textAt = 0, textSize = 0, idAt = 0, idSize = 0;
        std::uint32_t texture = 0; // its id; the texture itself kept in the frame's textures
        std::int64_t n = 0;
        double x = 0.0, y = 0.0, z = 0.0;
        RectF lastRect; // what lastWidgetRect gave after it
    };
    // One frame's calls.
    struct CallLog {
        std::vector<Call> calls; // the first `count`
        std::size_t count = 0;
        std::wstring texts;
        std::vector<orb::Texture> textures;
        void clear() {
            count = 0;
            texts.clear();
            textures.clear();
        }
        std::wstring_view text(std::uint32_t at, std::uint32_t size) const {
            return std::wstring_view(texts).substr(at, size);
        }
        bool matches(const Call& call, const CallKey& key) const;
    };
    // What a frame's calls answer from besides their arguments.
    struct Stillness {
        Vec2 pointer;
        KeyTable keys{};
        WidgetId hoverPanel = 0;
        WidgetId focus = 0;
        WidgetId focusPanel = 0;
        WidgetKind focusKind = WidgetKind::Button;
        std::array<std::uint8_t, 7> owners{};
        std::array<bool, 256> keyHeld{};
        double scale = 1.0;
        friend bool operator==(const Stillness&, const Stillness&) = default;
    };
    Stillness stillness() const;
    // True when the call repeats the last frame's at its place (then it answers no change).
    bool repeated(const CallKey& key);
    void record(const CallKey& key);
    // Makes the calls matched so far again for real; the frame goes on without repeating.
    void catchUp();
    void callAgain(const CallLog& log, const Call& call);
    template <typename Now>
    auto made(const CallKey& key, Now now);

    CallLog m_calls;     // this frame's
    CallLog m_lastCalls; // the last frame's
    Stillness m_lastStillness;
    Stillness m_startStillness; // this frame's, once begun
    bool m_lastRepeatable = false; // the last frame may be repeated: it was still, and left all as it found it
    bool m_frameStill = false;
    bool m_repeating = false; // this frame has matched every call so far
    std::size_t m_matched = 0;
    RectF m_repeatedRect; // lastWidgetRect while repeating
    bool m_repeated = false;
    bool m_repeatAllowed = true;

    // ---- the calls as made for real ----------------------------------------------------------------
    bool beginPanelNow(std::wstring_view name, const Vec2& position);
    void endPanelNow();
    bool buttonNow(std::wstring_view label, std::wstring_view id);
    bool checkBoxNow(std::wstring_view label, bool& checked, std::wstring_view id);
    bool radioButtonNow(std::wstring_view label, std::int32_t& selected, std::int32_t value, std::wstring_view id);
    bool toggleNow(std::wstring_view label, bool& on, std::wstring_view id);
    bool sliderNow(std::wstring_view label, std::int32_t& value, std::int32_t min, std::int32_t max,
                   std::wstring_view id);
    bool sliderNow(std::wstring_view label, double& value, double min, double max, std::wstring_view id);
    void textNow(std::wstring_view text);
    bool pictureNow(const orb::Texture* texture, Color color, const Vec2& size, bool selected, std::wstring_view id);
    void spaceNow(double points);
    void newLineNow();
    void horizontalRuleNow();
    void beginDisabledNow(bool disabled);
    void endDisabledNow();

    enum class Owner : std::uint8_t { None, Gui, Program };
    struct PanelPlace {
        WidgetId id = 0;
        RectF rect;
    };
    struct Focusable {
        WidgetId id = 0;
        WidgetKind kind = WidgetKind::Button;
    };
    // What one widget call sees of the input.
    struct Interaction {
        bool hovered = false; // under the pointer, free to take it
        bool held = false;    // the press that began on it is held
        bool clicked = false; // released over it
        bool focused = false;
        bool activated = false; // Space or Return while focused
        bool enabled = false;
    };

    double px(double points) const;
    bool down(std::uint8_t code) const { return m_input.keys[code] != 0; }
    bool wasDown(std::uint8_t code) const { return m_input.previousKeys[code] != 0; }
    bool wentDown(std::uint8_t code) const { return down(code) && !wasDown(code); }
    bool wentUp(std::uint8_t code) const { return !down(code) && wasDown(code); }
    void takeKey(std::uint8_t code);
    void keyboardForFocus();
    void moveFocus(bool backwards);
    // Whether a panel is open; outside any, logged once.
    bool inPanel(const wchar_t* what);
    // The widget's id in the open panel, or 0 (logged once) outside any panel.
    WidgetId widgetId(std::wstring_view label, std::wstring_view id, const wchar_t* what);
    Interaction interact(WidgetId id, const RectF& rect, WidgetKind kind);
    bool panelShownLastFrame(WidgetId panel) const;

    // Drawing of the widgets' parts.
    void drawLabel(const RectF& row, double x, std::wstring_view label, bool enabled);
    void drawFocus(const RectF& rect, const Interaction& in);
    Color fillFor(const Interaction& in, bool pressed) const;
    // The slider's value when the user moved it in this frame.
    std::optional<double> sliderCore(std::wstring_view label, double value, double min, double max, double keyStep,
                                     bool integral, std::wstring_view id);

    TextMetrics& m_metrics;
    GuiMetrics m_sizes;
    GuiColors m_colors;
    double m_scale = 1.0;

    FrameInput m_input;
    InputClaim m_claim;
    DrawList m_draw;
    WidgetIds m_ids;
    FlowLayout m_layout;

    // The panel being laid out.
    WidgetId m_panel = 0;
    std::size_t m_panelBackground = 0;
    std::vector<std::size_t> m_rules; // rule commands of the open panel, widened when it ends
    std::vector<Focusable>* m_order = nullptr;

    // Panels in drawing order: of this frame and of the last one.
    std::vector<PanelPlace> m_panelsNow;
    std::vector<PanelPlace> m_panelsLast;
    std::unordered_map<WidgetId, std::vector<Focusable>> m_orderNow;
    std::unordered_map<WidgetId, std::vector<Focusable>> m_orderLast;

    WidgetId m_hoverPanel = 0;
    std::array<Owner, 7> m_buttonOwner{};
    std::array<bool, 256> m_keyHeld{}; // keys taken at their press, taken until released
    bool m_wantsMouse = false;

    WidgetId m_active = 0; // the widget the held left press began on
    bool m_pressClaimed = false; // a widget took this frame's left press
    WidgetId m_focus = 0;
    WidgetId m_focusPanel = 0;
    WidgetKind m_focusKind = WidgetKind::Button;
    bool m_activate = false;
    double m_sliderStep = 0.0; // -1, +1, or ±2 for the range's ends

    std::vector<bool> m_disabledRanges; // open ranges, innermost last: whether each disables
    std::int32_t m_disabling = 0;       // open ranges that disable
};

} // namespace orb::gui
