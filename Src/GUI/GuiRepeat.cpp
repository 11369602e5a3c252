// The GUI's calls as the program makes them: each is compared with the call made at its place in
// the last frame, and while a still frame repeats the last one nothing is laid out again.
#include <cstring>
#include <type_traits>

#include "GUI/GuiContext.hpp"

namespace orb::gui {

namespace {

// Compares the bits, so a NaN argument matches itself and does not end repeating in every frame.
// 0.0 and -0.0 count as different, which costs no more than a new layout.
bool SameNumber(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Labels and ids are a few characters: a plain loop beats a call into the library's wide compare.
bool SameText(std::wstring_view kept, std::wstring_view made) {
    if (kept.size() != made.size()) {
        return false;
    }
    for (std::size_t i = 0; i < made.size(); ++i) {
        if (kept[i] != made[i]) {
            return false;
        }
    }
    return true;
}

} // namespace

bool GuiContext::CallLog::matches(const Call& call, const CallKey& key) const {
    // Numbers come before texts, so most differences are found cheaply. The hasTexture test has to
    // precede the id test: once it holds, a call with a texture guarantees that key.texture is not
    // null.
    return call.kind == key.kind && SameNumber(call.x, key.x) && SameNumber(call.y, key.y) &&
           SameNumber(call.z, key.z) && call.n == key.n && call.color == key.color &&
           call.hasTexture == (key.texture != nullptr) && (!call.hasTexture || call.texture == key.texture->id()) &&
           SameText(text(call.textAt, call.textSize), key.text) && SameText(text(call.idAt, call.idSize), key.id);
}

// Copies the state by value, so that two frames can be compared with ==. New state that a call's
// answer depends on has to be added here too, or a frame could be repeated with outdated answers.
GuiContext::Stillness GuiContext::stillness() const {
    Stillness still;
    still.pointer = m_input.pointer;
    still.keys = m_input.keys;
    still.hoverPanel = m_hoverPanel;
    still.focus = m_focus;
    still.focusPanel = m_focusPanel;
    still.focusKind = m_focusKind;
    for (std::size_t b = 0; b < m_buttonOwner.size(); ++b) {
        still.owners[b] = static_cast<std::uint8_t>(m_buttonOwner[b]);
    }
    still.keyHeld = m_keyHeld;
    still.scale = m_scale;
    return still;
}

bool GuiContext::repeated(const CallKey& key) {
    if (!m_repeating) {
        return false;
    }
    // A call beyond the last frame's count ends the repeating just as a differing one does.
    if (m_matched < m_lastCalls.count && m_lastCalls.matches(m_lastCalls.calls[m_matched], key)) {
        m_repeatedRect = m_lastCalls.calls[m_matched].lastRect;
        ++m_matched;
        return true;
    }
    // Only the calls before this one are made again here. The differing call itself is left to
    // made, which runs it once this returns false.
    catchUp();
    return false;
}

void GuiContext::record(const CallKey& key) {
    CallLog& log = m_calls;
    // Slots beyond count are left from earlier frames and used again, so the vector grows only
    // when a frame makes more calls than any before it in this log.
    if (log.count == log.calls.size()) {
        log.calls.emplace_back();
    }
    Call& call = log.calls[log.count++];
    call.kind = key.kind;
    // Offsets stay right when the store grows. In an empty store, the label Save with the id s1
    // gives textAt 0, textSize 4, idAt 4 and idSize 2.
    call.textAt = static_cast<std::uint32_t>(log.texts.size());
    call.textSize = static_cast<std::uint32_t>(key.text.size());
    log.texts.append(key.text);
    call.idAt = static_cast<std::uint32_t>(log.texts.size());
    call.idSize = static_cast<std::uint32_t>(key.id.size());
    log.texts.append(key.id);
    call.x = key.x;
    call.y = key.y;
    call.z = key.z;
    call.n = key.n;
    call.color = key.color;
    call.hasTexture = key.texture != nullptr;
    // The slot may still hold an older call's values, so each field is written, even where this
    // call has none.
    call.texture = 0;
    if (key.texture != nullptr) {
        call.texture = key.texture->id();
        log.textures.push_back(*key.texture); // kept alive, and at hand to make the call again
    }
    // Repeating is already off whenever a call is recorded, so this is the rectangle from the
    // layout, not m_repeatedRect. It is right only after the call has been made.
    call.lastRect = lastWidgetRect();
}

void GuiContext::catchUp() {
    // Has to come first: callAgain goes through the public calls, which would otherwise be
    // compared again instead of made and recorded.
    m_repeating = false;
    // The list still holds the last frame's drawing while repeating; without this the calls made
    // again would be added behind it.
    m_draw.clear();
    m_panelsNow.clear();
    for (auto& [panel, order] : m_orderNow) {
        order.clear();
    }
    const std::size_t matched = m_matched;
    m_matched = 0;
    // If the third call differs, calls 0 and 1 are made again here. They are read from m_lastCalls
    // while record writes to m_calls, so the text views handed on stay valid.
    for (std::size_t i = 0; i < matched; ++i) {
        callAgain(m_lastCalls, m_lastCalls.calls[i]);
    }
}

void GuiContext::callAgain(const CallLog& log, const Call& call) {
    // A still frame changes no value: each call gets the value it was made with.
    bool flag = call.n != 0;
    // The widgets take their values by reference, so they get these locals. The answers are
    // dropped, as the program already had them when the calls matched.
    auto whole = static_cast<std::int32_t>(call.n);
    double real = call.x;
    const std::wstring_view text = log.text(call.textAt, call.textSize);
    const std::wstring_view id = log.text(call.idAt, call.idSize);
    const orb::Texture* texture = nullptr;
    if (call.hasTexture) {
        // The same texture may be kept several times, once for each call that drew it; the first
        // with the right id will do.
        for (const orb::Texture& kept : log.textures) {
            if (kept.id() == call.texture) {
                texture = &kept;
                break;
            }
        }
    }
    switch (call.kind) {
    case CallKind::BeginPanel: beginPanel(text, Vec2{call.x, call.y}); break;
    case CallKind::EndPanel: endPanel(); break;
    case CallKind::Button: button(text, id); break;
    case CallKind::CheckBox: checkBox(text, flag, id); break;
    // Here n is the selected value and x the button's own. A double holds every 32-bit integer
    // exactly, so the cast gives back the same number.
    case CallKind::Radio: radioButton(text, whole, static_cast<std::int32_t>(call.x), id); break;
    case CallKind::Toggle: toggle(text, flag, id); break;
    case CallKind::SliderInt:
        slider(text, whole, static_cast<std::int32_t>(call.x), static_cast<std::int32_t>(call.y), id);
        break;
    case CallKind::SliderReal: slider(text, real, call.y, call.z, id); break;
    // The local named text hides the method, hence this->.
    case CallKind::Text: this->text(text); break;
    case CallKind::Picture: picture(texture, call.color, Vec2{call.x, call.y}, flag, id); break;
    case CallKind::Space: space(call.x); break;
    case CallKind::NewLine: newLine(); break;
    case CallKind::Rule: horizontalRule(); break;
    case CallKind::BeginDisabled: beginDisabled(flag); break;
    case CallKind::EndDisabled: endDisabled(); break;
    }
}

// ---- the program's calls ------------------------------------------------------------------------

// A call the program makes: answered at once when it repeats the last frame's at its place, made
// for real and kept otherwise.
template <typename Now>
auto GuiContext::made(const CallKey& key, Now now) {
    using Answer = decltype(now());
    // On a mismatch this first makes the earlier calls again, so it has to run before now() for
    // the layout to be in the program's order.
    if (repeated(key)) {
        // Nothing changes in a repeated frame; a panel still opens.
        if constexpr (!std::is_void_v<Answer>) {
            return key.kind == CallKind::BeginPanel;
        } else {
            return;
        }
    } else if constexpr (std::is_void_v<Answer>) {
        now();
        record(key);
    } else {
        const Answer answer = now();
        // Recorded after the call for the sake of lastRect, though the key was built before it and
        // holds the arguments as they were passed in.
        record(key);
        return answer;
    }
}

bool GuiContext::beginPanel(std::wstring_view name, const Vec2& position) {
    return made(CallKey{CallKind::BeginPanel, name, {}, position.x, position.y},
                [&] { return beginPanelNow(name, position); });
}

void GuiContext::endPanel() {
    made(CallKey{CallKind::EndPanel}, [&] { endPanelNow(); });
}

bool GuiContext::button(std::wstring_view label, std::wstring_view id) {
    return made(CallKey{CallKind::Button, label, id}, [&] { return buttonNow(label, id); });
}

bool GuiContext::checkBox(std::wstring_view label, bool& checked, std::wstring_view id) {
    // When a click turns checked from false to true, the key keeps 0. The next frame passes 1,
    // which does not match, so the box is laid out with its new state.
    return made(CallKey{CallKind::CheckBox, label, id, 0.0, 0.0, 0.0, checked ? 1 : 0},
                [&] { return checkBoxNow(label, checked, id); });
}

bool GuiContext::radioButton(std::wstring_view label, std::int32_t& selected, std::int32_t value,
                             std::wstring_view id) {
    return made(CallKey{CallKind::Radio, label, id, static_cast<double>(value), 0.0, 0.0, selected},
                [&] { return radioButtonNow(label, selected, value, id); });
}

bool GuiContext::toggle(std::wstring_view label, bool& on, std::wstring_view id) {
    return made(CallKey{CallKind::Toggle, label, id, 0.0, 0.0, 0.0, on ? 1 : 0},
                [&] { return toggleNow(label, on, id); });
}

bool GuiContext::slider(std::wstring_view label, std::int32_t& value, std::int32_t min, std::int32_t max,
                        std::wstring_view id) {
    return made(CallKey{CallKind::SliderInt, label, id, static_cast<double>(min), static_cast<double>(max), 0.0, value},
                [&] { return sliderNow(label, value, min, max, id); });
}

bool GuiContext::slider(std::wstring_view label, double& value, double min, double max, std::wstring_view id) {
    // The value goes in x, as n holds integers only, and the limits move to y and z; callAgain has
    // to read them in the same order.
    return made(CallKey{CallKind::SliderReal, label, id, value, min, max},
                [&] { return sliderNow(label, value, min, max, id); });
}

void GuiContext::text(std::wstring_view text) {
    // A text that changes, say from 59 to 60, ends repeating for the rest of that frame.
    made(CallKey{CallKind::Text, text}, [&] { textNow(text); });
}

bool GuiContext::picture(const orb::Texture* texture, Color color, const Vec2& size, bool selected,
                         std::wstring_view id) {
    // A null texture is part of the key, so changing between swatch and texture is a mismatch.
    return made(CallKey{CallKind::Picture, {}, id, size.x, size.y, 0.0, selected ? 1 : 0, color, texture},
                [&] { return pictureNow(texture, color, size, selected, id); });
}

void GuiContext::space(double points) {
    made(CallKey{CallKind::Space, {}, {}, points}, [&] { spaceNow(points); });
}

void GuiContext::newLine() {
    made(CallKey{CallKind::NewLine}, [&] { newLineNow(); });
}

void GuiContext::horizontalRule() {
    made(CallKey{CallKind::Rule}, [&] { horizontalRuleNow(); });
}

void GuiContext::beginDisabled(bool disabled) {
    // The flag has to be compared here, because the widgets inside the range keep the same
    // arguments when it flips and would go on matching.
    made(CallKey{CallKind::BeginDisabled, {}, {}, 0.0, 0.0, 0.0, disabled ? 1 : 0},
         [&] { beginDisabledNow(disabled); });
}

void GuiContext::endDisabled() {
    // With no arguments, only the kind and the place among the calls are compared.
    made(CallKey{CallKind::EndDisabled}, [&] { endDisabledNow(); });
}

} // namespace orb::gui
