/*
 * Runs the immediate-mode GUI for one frame at a time. beginFrame decides which input belongs to
 * the GUI, using the panels of the last frame because this frame's are not known yet. Between
 * beginPanelNow and endPanelNow widgets get an id, a place and their interaction, and add to the
 * draw list; endFrame then swaps this frame's panels and focus order into the last frame's. A
 * still frame may instead repeat the last one: its drawing stands as long as the calls match, and
 * catchUp leaves that mode when they differ.
 */
#include "GUI/GuiContext.hpp"

#include <algorithm>
#include <cmath>

#include "Orbel/Log.hpp"

namespace orb::gui {

namespace {

// Keys of the log entries written once per run.
constexpr std::int32_t kLogOutsidePanel = 0x6E0100;
constexpr std::int32_t kLogNestedPanel = 0x6E0101;
constexpr std::int32_t kLogEndWithoutPanel = 0x6E0102;
constexpr std::int32_t kLogPanelLeftOpen = 0x6E0103;
constexpr std::int32_t kLogEndDisabledWithoutBegin = 0x6E0104;
constexpr std::int32_t kLogDisabledLeftOpen = 0x6E0105;
constexpr std::int32_t kLogPanelTwice = 0x6E0106;

// Mouse buttons share the key table with the keyboard, so both are claimed through the same array.
constexpr std::uint8_t kMouseButtons[] = {0x01, 0x02, 0x04, 0x05, 0x06};
constexpr std::uint8_t kLeft = 0x01;
constexpr std::uint8_t kTab = 0x09;
constexpr std::uint8_t kEnter = 0x0D;
constexpr std::uint8_t kShift = 0x10;
constexpr std::uint8_t kSpace = 0x20;
constexpr std::uint8_t kEnd = 0x23;
constexpr std::uint8_t kHome = 0x24;
constexpr std::uint8_t kArrowLeft = 0x25;
constexpr std::uint8_t kArrowUp = 0x26;
constexpr std::uint8_t kArrowRight = 0x27;
constexpr std::uint8_t kArrowDown = 0x28;

// The right and bottom edges are outside, so two rectangles side by side never both hold the
// pointer.
bool Contains(const RectF& r, const Vec2& p) { return p.x >= r.x && p.x < r.x + r.w && p.y >= r.y && p.y < r.y + r.h; }

} // namespace

void GuiContext::setScale(double scale) {
    // NaN is replaced first because clamp would let it through.
    const double clamped = std::clamp(std::isfinite(scale) ? scale : 1.0, 0.5, 4.0);
    if (clamped != m_scale && m_repeating) {
        catchUp(); // what was placed at the old scale stays so; what comes is placed at the new one
    }
    m_scale = clamped;
}

// Rounds to whole pixels: 5 points at scale 1.5 are 7.5, which gives 8.
double GuiContext::px(double points) const { return std::round(points * m_scale); }

bool GuiContext::panelShownLastFrame(WidgetId panel) const {
    return std::any_of(m_panelsLast.begin(), m_panelsLast.end(), [panel](const PanelPlace& p) { return p.id == panel; });
}

// Claims the key for this frame and marks it held, so that beginFrame goes on claiming it until it
// is released.
void GuiContext::takeKey(std::uint8_t code) {
    m_claim.keys[code] = true;
    m_keyHeld[code] = true;
}

const InputClaim& GuiContext::beginFrame(const FrameInput& input) {
    m_input = input;
    m_claim = InputClaim{};
    m_ids.beginFrame();
    m_pressClaimed = false;
    m_repeating = false;
    m_repeated = false;
    m_matched = 0;
    m_calls.clear();

    // The topmost panel of the last frame under the pointer (later panels are drawn over earlier).
    m_hoverPanel = 0;
    for (auto it = m_panelsLast.rbegin(); it != m_panelsLast.rend(); ++it) {
        if (Contains(it->rect, m_input.pointer)) {
            m_hoverPanel = it->id;
            break;
        }
    }

    // A press belongs to whoever was under the pointer when it began, until it is released.
    bool programPress = false;
    bool guiPress = false;
    for (const std::uint8_t button : kMouseButtons) {
        Owner& owner = m_buttonOwner[button];
        // The owner is dropped only when the button is up in both frames, so the frame of the
        // release still belongs to whoever had the press.
        if (!down(button) && !wasDown(button)) {
            owner = Owner::None;
        }
        if (wentDown(button)) {
            owner = m_hoverPanel != 0 ? Owner::Gui : Owner::Program;
        }
        if (owner == Owner::Gui) {
            m_claim.keys[button] = true;
            guiPress = true;
        }
        programPress = programPress || owner == Owner::Program;
    }
    // A press begun on a panel keeps the mouse with the GUI even when the pointer leaves it; one
    // begun in the program keeps it from the GUI while dragged over a panel.
    m_wantsMouse = guiPress || (m_hoverPanel != 0 && !programPress);
    m_claim.wheel = m_wantsMouse;
    // The active widget outlives the frame of the release, since interact needs it there to report
    // the click.
    if (!down(kLeft) && !wasDown(kLeft)) {
        m_active = 0;
    }

    // Keys taken at their press stay taken until released.
    for (std::size_t code = 0; code < m_keyHeld.size(); ++code) {
        if (m_keyHeld[code] && !down(static_cast<std::uint8_t>(code)) && !wasDown(static_cast<std::uint8_t>(code))) {
            m_keyHeld[code] = false;
        }
        if (m_keyHeld[code]) {
            m_claim.keys[code] = true;
        }
    }

    // The keyboard goes back to the program when the focused widget's panel is gone or a press
    // begins outside it.
    if (m_focus != 0 && (!panelShownLastFrame(m_focusPanel) || (wentDown(kLeft) && m_hoverPanel != m_focusPanel))) {
        m_focus = 0;
    }
    // Comes after the focus check, so a widget that has just lost the focus takes no keys.
    keyboardForFocus();

    // A still frame after a frame that may be repeated starts out repeating it: the last frame's
    // drawing stands until a call differs.
    m_frameStill = m_input.keys == m_input.previousKeys && m_active == 0 && !m_activate && m_sliderStep == 0.0;
    // endFrame compares its final state with this one to see whether the frame changed anything.
    m_startStillness = stillness();
    if (m_repeatAllowed && m_frameStill && m_lastRepeatable && m_startStillness == m_lastStillness) {
        m_repeating = true;
        m_repeatedRect = RectF{};
    } else {
        m_draw.clear();
        m_panelsNow.clear();
        // Empties the lists but keeps the map's entries for panels that come back.
        for (auto& [panel, order] : m_orderNow) {
            order.clear();
        }
    }
    return m_claim;
}

void GuiContext::keyboardForFocus() {
    // An activation or slider step lasts for one frame only.
    m_activate = false;
    m_sliderStep = 0.0;
    if (m_focus == 0) {
        return;
    }
    if (wentDown(kTab)) {
        takeKey(kTab);
        moveFocus(down(kShift));
        // Leaves at once, so that Space or Enter pressed together with Tab does not activate the
        // newly focused widget.
        return;
    }
    if (m_focusKind == WidgetKind::Slider) {
        // The sign is the direction, and the size tells an arrow key (1) from Home or End (2).
        // When several go down together all are taken, and the last in the table decides.
        const std::pair<std::uint8_t, double> steps[] = {
            {kArrowLeft, -1.0}, {kArrowDown, -1.0}, {kArrowRight, 1.0}, {kArrowUp, 1.0}, {kHome, -2.0}, {kEnd, 2.0}};
        for (const auto& [code, step] : steps) {
            if (wentDown(code)) {
                takeKey(code);
                m_sliderStep = step;
            }
        }
        return;
    }
    for (const std::uint8_t code : {kSpace, kEnter}) {
        if (wentDown(code)) {
            takeKey(code);
            m_activate = true;
        }
    }
}

void GuiContext::moveFocus(bool backwards) {
    // Uses the last frame's order, because this frame's widgets have not been called yet. Focus
    // stays within the panel.
    const auto found = m_orderLast.find(m_focusPanel);
    if (found == m_orderLast.end() || found->second.empty()) {
        return;
    }
    const std::vector<Focusable>& order = found->second;
    const auto at = std::find_if(order.begin(), order.end(), [this](const Focusable& f) { return f.id == m_focus; });
    // When the focused widget is no longer in the order, focus goes to the panel's first one.
    std::size_t next = 0;
    if (at != order.end()) {
        const std::size_t here = static_cast<std::size_t>(at - order.begin());
        // Wraps at both ends: of 3 widgets, going back from 0 gives (0 + 3 - 1) % 3 = 2. Adding
        // the size first keeps the unsigned index from going below zero.
        next = backwards ? (here + order.size() - 1) % order.size() : (here + 1) % order.size();
    }
    m_focus = order[next].id;
    m_focusKind = order[next].kind;
}

bool GuiContext::beginPanelNow(std::wstring_view name, const Vec2& position) {
    if (m_panel != 0) {
        LogOnce(LogLevel::Warning, kLogNestedPanel,
                L"GUI: パネルの中で BeginPanel が呼ばれたため、開いていたパネルを閉じました。パネルごとに EndPanel を呼んでください。");
        endPanelNow();
    }
    WidgetId panel = PanelIdOf(name);
    if (std::any_of(m_panelsNow.begin(), m_panelsNow.end(), [panel](const PanelPlace& p) { return p.id == panel; })) {
        LogOnce(LogLevel::Warning, kLogPanelTwice,
                L"GUI: 同じ id のパネルが 1 フレームに 2 度開かれました。パネルごとに別の id を使ってください。");
        // The second panel gets an id of its own, so the two do not share a place or a focus
        // order.
        panel = m_ids.make(panel, L"", L"");
    }
    m_panel = panel;
    m_layout.begin(Vec2{std::round(position.x), std::round(position.y)}, px(m_sizes.padding), px(m_sizes.gap),
                   px(m_sizes.lineGap));
    // Background and edge are added before the widgets so that they lie beneath them. Their size
    // is not known yet; endPanelNow fills it in and expects the edge directly after the
    // background.
    m_panelBackground = m_draw.add(Shape::Fill, RectF{}, m_colors.panel);
    m_draw.add(Shape::Frame, RectF{}, m_colors.panelEdge, 1.0f);
    m_rules.clear();
    // interact adds the panel's enabled widgets here; endPanelNow sets the pointer back to null.
    m_order = &m_orderNow[m_panel];
    m_order->clear();
    return true;
}

void GuiContext::endPanelNow() {
    if (m_panel == 0) {
        LogOnce(LogLevel::Warning, kLogEndWithoutPanel, L"GUI: 開いたパネルがないのに EndPanel が呼ばれました。無視します。");
        return;
    }
    const RectF rect = m_layout.panel();
    m_draw.at(m_panelBackground).rect = rect;
    m_draw.at(m_panelBackground + 1).rect = rect;
    // Rules were placed without a width, and only now is the widest line known.
    for (const std::size_t rule : m_rules) {
        m_draw.at(rule).rect.w = m_layout.contentWidth();
    }
    m_panelsNow.push_back(PanelPlace{m_panel, rect});
    m_panel = 0;
    m_order = nullptr;
}

std::optional<RectF> GuiContext::panelRect(std::wstring_view name) const {
    const WidgetId panel = PanelIdOf(name);
    // This frame's panels come first, so a panel not yet ended reports its place in the last
    // frame.
    for (const auto* list : {&m_panelsNow, &m_panelsLast}) {
        for (const PanelPlace& p : *list) {
            if (p.id == panel) {
                return p.rect;
            }
        }
    }
    return std::nullopt;
}

const DrawList& GuiContext::endFrame() {
    if (m_repeating) {
        // Matching calls are not enough: a frame that stopped early has fewer than the last one,
        // and its drawing must not stand.
        if (m_matched == m_lastCalls.count) {
            // The last frame's calls, all of them: its panels, order and drawing stand.
            m_repeating = false;
            m_repeated = true;
            return m_draw;
        }
        // From here on the frame is closed like one that never repeated.
        catchUp();
    }
    if (m_panel != 0) {
        LogOnce(LogLevel::Warning, kLogPanelLeftOpen,
                L"GUI: EndPanel が呼ばれないままフレームが終わったため、パネルを閉じました。");
        endPanelNow();
    }
    if (!m_disabledRanges.empty()) {
        LogOnce(LogLevel::Warning, kLogDisabledLeftOpen,
                L"GUI: EndDisabled が呼ばれないままフレームが終わりました。無効の範囲はフレームごとに閉じてください。");
        // Cleared so that a forgotten range does not disable the widgets of the next frame.
        m_disabledRanges.clear();
        m_disabling = 0;
    }
    // A press on a panel's empty part gives the keyboard back too.
    if (wentDown(kLeft) && m_hoverPanel != 0 && !m_pressClaimed) {
        m_focus = 0;
    }
    // Focus needs its panel to have been shown in this frame, not just in the last.
    if (m_focus != 0 &&
        std::none_of(m_panelsNow.begin(), m_panelsNow.end(), [this](const PanelPlace& p) { return p.id == m_focusPanel; })) {
        m_focus = 0;
    }
    if (!down(kLeft)) {
        m_active = 0;
    }
    // The old lists are swapped in for reuse; m_orderNow keeps stale entries until beginFrame
    // empties them or a panel begins.
    std::swap(m_panelsLast, m_panelsNow);
    m_panelsNow.clear();
    std::swap(m_orderLast, m_orderNow);

    // The next frame may repeat this one when this one was still and left the GUI's state as it
    // found it (a focused widget that went disabled, say, lost the focus: not repeatable).
    const Stillness after = stillness();
    m_lastRepeatable = m_frameStill && after == m_startStillness;
    std::swap(m_calls, m_lastCalls);
    m_calls.clear();
    m_lastStillness = after;
    return m_draw;
}

WidgetId GuiContext::idFor(std::wstring_view panel, std::wstring_view label, std::wstring_view id) {
    if (m_repeating) {
        catchUp(); // the ids of the calls so far are made for real
    }
    // Works on a copy, so that asking for an id leaves the ids of the widgets still to come as
    // they were.
    WidgetIds copy = m_ids;
    return copy.make(PanelIdOf(panel), label, id);
}

bool GuiContext::inPanel(const wchar_t* what) {
    if (m_panel == 0) {
        LogOnce(LogLevel::Warning, kLogOutsidePanel,
                std::wstring(L"GUI: ") + what +
                    L" がパネルの外で呼ばれたため、表示しません。ウィジェットは BeginPanel と EndPanel の間で呼んでください。");
        return false;
    }
    return true;
}

WidgetId GuiContext::widgetId(std::wstring_view label, std::wstring_view id, const wchar_t* what) {
    // An id of 0 stands for a widget called outside a panel.
    return inPanel(what) ? m_ids.make(m_panel, label, id) : 0;
}

// Tells a widget what the pointer and keyboard do to it this frame, and updates the active and
// focused widget on the way. Needs an open panel, since it writes to m_order.
GuiContext::Interaction GuiContext::interact(WidgetId id, const RectF& rect, WidgetKind kind) {
    Interaction in;
    in.enabled = m_disabling == 0;
    if (!in.enabled) {
        // A disabled widget gives up the focus and is left out of the order, so Tab passes over
        // it.
        if (m_focus == id) {
            m_focus = 0;
        }
        return in;
    }
    m_order->push_back(Focusable{id, kind});
    const bool over = m_hoverPanel == m_panel && m_buttonOwner[kLeft] != Owner::Program &&
                      Contains(rect, m_input.pointer);
    // While one widget is held, the others do not react to the pointer passing over them.
    in.hovered = over && (m_active == 0 || m_active == id);
    if (in.hovered && wentDown(kLeft)) {
        m_active = id;
        // Tells endFrame that the press hit a widget, so the focus is kept.
        m_pressClaimed = true;
        m_focus = id;
        m_focusPanel = m_panel;
        m_focusKind = kind;
    }
    in.held = m_active == id && down(kLeft);
    // A click needs press and release on the same widget: dragging off and letting go elsewhere
    // gives none.
    in.clicked = m_active == id && wentUp(kLeft) && over;
    in.focused = m_focus == id;
    if (in.focused) {
        // The same id may come back as another kind of widget, and keyboardForFocus chooses its
        // keys by kind.
        m_focusKind = kind;
    }
    in.activated = in.focused && m_activate;
    return in;
}

void GuiContext::beginDisabledNow(bool disabled) {
    // A range begun with false is recorded too, so that each end finds its own begin. After
    // begin(true), begin(false) the count is 1; the first end leaves it at 1, the second makes it
    // 0.
    m_disabledRanges.push_back(disabled);
    m_disabling += disabled ? 1 : 0;
}

void GuiContext::endDisabledNow() {
    // Without this check an extra end would read and pop an empty list.
    if (m_disabledRanges.empty()) {
        LogOnce(LogLevel::Warning, kLogEndDisabledWithoutBegin,
                L"GUI: BeginDisabled のない EndDisabled が呼ばれました。無視します。");
        return;
    }
    m_disabling -= m_disabledRanges.back() ? 1 : 0;
    m_disabledRanges.pop_back();
}

} // namespace orb::gui
