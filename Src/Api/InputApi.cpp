/*
 * Answers the program's questions about keys, mouse and typed text from the input service's
 * records, leaving out what the GUI has taken. Keys are judged from two snapshots, current and
 * previous: down now but not before is a click, the reverse a release. A taken key reads as idle
 * and a taken wheel as 0, while cursor positions are passed on whether or not the GUI took
 * anything. The rectangle tests combine the cursor position with the left button's state.
 */
#include "Orbel/Input.hpp"

#include "Input/IOrbelInput.hpp"
#include "Runtime/OrbelEngine.hpp"

namespace orb {

namespace {

const KeyboardRecord* Keyboard() {
    IOrbelInput* input = OrbelEngine::GetInput();
    return input != nullptr ? &input->keyboard() : nullptr;
}

const MouseRecord* MouseState() {
    IOrbelInput* input = OrbelEngine::GetInput();
    return input != nullptr ? &input->mouse() : nullptr;
}

const TakenInput* Taken() {
    IOrbelInput* input = OrbelEngine::GetInput();
    return input != nullptr ? &input->taken() : nullptr;
}

bool IsTaken(std::uint8_t code) {
    const TakenInput* taken = Taken();
    return taken != nullptr && taken->keys[code];
}

// The any-key flags without the keys the GUI took.
struct AnyKeyState {
    bool clicked = false;
    bool pressed = false;
    bool released = false;
};

AnyKeyState AnyKeyForProgram() {
    const KeyboardRecord* k = Keyboard();
    if (k == nullptr) {
        return {};
    }
    const TakenInput* taken = Taken();
    // With nothing taken, the flags already kept in the record serve as they are; the scan below
    // is needed only when some key has to be left out.
    if (taken == nullptr || !taken->any) {
        return {k->anyKeyClicked, k->anyKeyPressed, k->anyKeyReleased};
    }
    AnyKeyState state;
    // Rebuilds the flags key by key. If Space is taken and A is newly down, clicked and pressed
    // come from A alone; if Space is the only active key, the flags all stay false.
    for (const std::uint8_t code : k->activeKeys) {
        if (taken->keys[code]) {
            continue;
        }
        const bool now = k->current[code] != 0;
        const bool before = k->previous[code] != 0;
        // The flags add up over the keys, so one key can set clicked while another sets released.
        state.clicked = state.clicked || (now && !before);
        state.pressed = state.pressed || now;
        state.released = state.released || (!now && before);
    }
    return state;
}

bool InsideInt(const Rect& r, const Point& p) {
    // Compared in 64 bits so that rectangles at the end of the integer range cannot overflow.
    const std::int64_t x = p.x, y = p.y;
    // The right and bottom edges are outside: with x = 10 and w = 5, points 10 to 14 are in and 15
    // is not, so adjacent rectangles share no pixel. A zero width or height contains no point.
    return x >= r.x && x < static_cast<std::int64_t>(r.x) + r.w && y >= r.y && y < static_cast<std::int64_t>(r.y) + r.h;
}

bool InsideReal(const RectF& r, const Point& p) {
    const double x = p.x, y = p.y;
    // Same rule as InsideInt, but fractional edges count: with x = 0.5 and w = 1, point 0 is out
    // and point 1 is in.
    return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
}

} // namespace

bool Key::pressed() const {
    const KeyboardRecord* k = Keyboard();
    return k != nullptr && k->current[m_code] != 0 && !IsTaken(m_code);
}

bool Key::clicked() const {
    const KeyboardRecord* k = Keyboard();
    // A key held through both snapshots is pressed but not clicked.
    return k != nullptr && k->current[m_code] != 0 && k->previous[m_code] == 0 && !IsTaken(m_code);
}

bool Key::released() const {
    const KeyboardRecord* k = Keyboard();
    return k != nullptr && k->previous[m_code] != 0 && k->current[m_code] == 0 && !IsTaken(m_code);
}

bool Key::taken() const { return IsTaken(m_code); }

// The modifier has to be held while the key goes down, so pressing the modifier after the key does
// not count. Both tests go through Key, so a taken modifier or key blocks the combination.
bool KeyCombination::clicked() const { return m_modifier.pressed() && m_key.clicked(); }

namespace AnyKey {
bool Clicked() { return AnyKeyForProgram().clicked; }
bool Pressed() { return AnyKeyForProgram().pressed; }
bool Released() { return AnyKeyForProgram().released; }
} // namespace AnyKey

namespace Mouse {
Point Pos() {
    const MouseRecord* m = MouseState();
    return m != nullptr ? m->clientPos : Point{};
}
Point PreviousPos() {
    const MouseRecord* m = MouseState();
    return m != nullptr ? m->previousClientPos : Point{};
}
Point Delta() {
    const Point now = Pos();
    const Point before = PreviousPos();
    return {now.x - before.x, now.y - before.y};
}
Point ScreenPos() {
    const MouseRecord* m = MouseState();
    // A cursor at (10, 20) in a client area whose origin is (300, 100) is at (310, 120) on the
    // screen.
    return m != nullptr ? Point{m->clientPos.x + m->clientOrigin.x, m->clientPos.y + m->clientOrigin.y} : Point{};
}
Point BetweenPos() {
    const MouseRecord* m = MouseState();
    return m != nullptr ? m->betweenPos : Point{};
}
std::int32_t Wheel() {
    const MouseRecord* m = MouseState();
    const TakenInput* taken = Taken();
    return m != nullptr && (taken == nullptr || !taken->wheel) ? m->wheel : 0;
}
std::int32_t HorizontalWheel() {
    const MouseRecord* m = MouseState();
    const TakenInput* taken = Taken();
    // One taken flag covers both wheels.
    return m != nullptr && (taken == nullptr || !taken->wheel) ? m->horizontalWheel : 0;
}
} // namespace Mouse

std::wstring TypedText() {
    IOrbelInput* input = OrbelEngine::GetInput();
    if (input == nullptr) {
        return std::wstring();
    }
    std::wstring text = input->text();
    // A Space that pressed a focused widget typed no space for the program.
    constexpr std::uint8_t kSpace = 0x20;
    const KeyboardRecord& k = input->keyboard();
    // Holds only for the snapshot in which Space goes down. Every space in the text is then
    // removed and the other characters stay, so "a b" becomes "ab".
    if (input->taken().keys[kSpace] && k.current[kSpace] != 0 && k.previous[kSpace] == 0) {
        std::erase(text, L' ');
    }
    return text;
}

bool Rect::mouseOver() const { return InsideInt(*this, Mouse::Pos()); }
bool Rect::leftClicked() const { return Input::MouseL.clicked() && mouseOver(); }
bool Rect::leftPressed() const { return Input::MouseL.pressed() && mouseOver(); }
// Tests where the cursor is now, not where the press began.
bool Rect::leftReleased() const { return Input::MouseL.released() && mouseOver(); }

bool RectF::mouseOver() const { return InsideReal(*this, Mouse::Pos()); }
bool RectF::leftClicked() const { return Input::MouseL.clicked() && mouseOver(); }
bool RectF::leftPressed() const { return Input::MouseL.pressed() && mouseOver(); }
bool RectF::leftReleased() const { return Input::MouseL.released() && mouseOver(); }

} // namespace orb
