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

bool InsideInt(const Rect& r, const Point& p) {
    // Compared in 64 bits so that rectangles at the end of the integer range cannot overflow.
    const std::int64_t x = p.x, y = p.y;
    return x >= r.x && x < static_cast<std::int64_t>(r.x) + r.w && y >= r.y && y < static_cast<std::int64_t>(r.y) + r.h;
}

bool InsideReal(const RectF& r, const Point& p) {
    const double x = p.x, y = p.y;
    return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
}

} // namespace

bool Key::pressed() const {
    const KeyboardRecord* k = Keyboard();
    return k != nullptr && k->current[m_code] != 0;
}

bool Key::clicked() const {
    const KeyboardRecord* k = Keyboard();
    return k != nullptr && k->current[m_code] != 0 && k->previous[m_code] == 0;
}

bool Key::released() const {
    const KeyboardRecord* k = Keyboard();
    return k != nullptr && k->previous[m_code] != 0 && k->current[m_code] == 0;
}

bool KeyCombination::clicked() const { return m_modifier.pressed() && m_key.clicked(); }

namespace AnyKey {
bool Clicked() {
    const KeyboardRecord* k = Keyboard();
    return k != nullptr && k->anyKeyClicked;
}
bool Pressed() {
    const KeyboardRecord* k = Keyboard();
    return k != nullptr && k->anyKeyPressed;
}
bool Released() {
    const KeyboardRecord* k = Keyboard();
    return k != nullptr && k->anyKeyReleased;
}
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
    return m != nullptr ? Point{m->clientPos.x + m->clientOrigin.x, m->clientPos.y + m->clientOrigin.y} : Point{};
}
Point BetweenPos() {
    const MouseRecord* m = MouseState();
    return m != nullptr ? m->betweenPos : Point{};
}
std::int32_t Wheel() {
    const MouseRecord* m = MouseState();
    return m != nullptr ? m->wheel : 0;
}
std::int32_t HorizontalWheel() {
    const MouseRecord* m = MouseState();
    return m != nullptr ? m->horizontalWheel : 0;
}
} // namespace Mouse

std::wstring TypedText() {
    IOrbelInput* input = OrbelEngine::GetInput();
    return input != nullptr ? input->text() : std::wstring();
}

bool Rect::mouseOver() const { return InsideInt(*this, Mouse::Pos()); }
bool Rect::leftClicked() const { return Input::MouseL.clicked() && mouseOver(); }
bool Rect::leftPressed() const { return Input::MouseL.pressed() && mouseOver(); }
bool Rect::leftReleased() const { return Input::MouseL.released() && mouseOver(); }

bool RectF::mouseOver() const { return InsideReal(*this, Mouse::Pos()); }
bool RectF::leftClicked() const { return Input::MouseL.clicked() && mouseOver(); }
bool RectF::leftPressed() const { return Input::MouseL.pressed() && mouseOver(); }
bool RectF::leftReleased() const { return Input::MouseL.released() && mouseOver(); }

} // namespace orb
