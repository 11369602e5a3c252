#pragma once

#include <cstdint>
#include <string>

#include "Orbel/Types.hpp"

namespace orb {

// One key by its virtual-key code; mouse buttons are keys too (0x01 left, 0x02 right,
// 0x04 middle, 0x05 and 0x06 the extra buttons). Tests read the per-frame snapshots.
class Key {
public:
    constexpr Key() = default;
    constexpr explicit Key(std::uint8_t code) : m_code(code) {}
    constexpr explicit Key(int code) : m_code(static_cast<std::uint8_t>(code & 0xFF)) {}
    // A character: 'a'..'z' give the codes of 'A'..'Z'.
    constexpr explicit Key(char c) : m_code(static_cast<std::uint8_t>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c)) {}
    constexpr explicit Key(wchar_t c)
        : m_code(static_cast<std::uint8_t>(c >= L'a' && c <= L'z' ? c - L'a' + L'A' : c)) {}

    constexpr std::uint8_t code() const { return m_code; }

    // Down at the latest snapshot.
    bool pressed() const;
    // Down now and up at the snapshot before.
    bool clicked() const;
    // Up now and down at the snapshot before.
    bool released() const;
    // Taken by the GUI at the latest snapshot (a mouse button pressed on a panel, a key a
    // focused widget used): pressed, clicked and released are then false for the program.
    bool taken() const;

    friend constexpr bool operator==(const Key&, const Key&) = default;

private:
    std::uint8_t m_code = 0;
};

// A modifier held with a key (Ctrl with C).
class KeyCombination {
public:
    constexpr KeyCombination(Key modifier, Key key) : m_modifier(modifier), m_key(key) {}
    constexpr Key modifier() const { return m_modifier; }
    constexpr Key key() const { return m_key; }
    // The modifier is pressed and the key clicked.
    bool clicked() const;

private:
    Key m_modifier;
    Key m_key;
};

constexpr KeyCombination operator+(Key modifier, Key key) { return KeyCombination(modifier, key); }

// Any key of the keyboard (mouse buttons excluded); keys the GUI took are left out.
namespace AnyKey {
bool Clicked();
bool Pressed();
bool Released();
} // namespace AnyKey

// The predefined keys.
namespace Input {
inline constexpr Key MouseL{std::uint8_t{0x01}};
inline constexpr Key MouseR{std::uint8_t{0x02}};
inline constexpr Key MouseM{std::uint8_t{0x04}};
inline constexpr Key MouseX1{std::uint8_t{0x05}};
inline constexpr Key MouseX2{std::uint8_t{0x06}};
inline constexpr Key KeyCancel{std::uint8_t{0x03}};
inline constexpr Key KeyBackspace{std::uint8_t{0x08}};
inline constexpr Key KeyTab{std::uint8_t{0x09}};
inline constexpr Key KeyClear{std::uint8_t{0x0C}};
inline constexpr Key KeyEnter{std::uint8_t{0x0D}};
inline constexpr Key KeyShift{std::uint8_t{0x10}};
inline constexpr Key KeyControl{std::uint8_t{0x11}};
inline constexpr Key KeyAlt{std::uint8_t{0x12}};
inline constexpr Key KeyPause{std::uint8_t{0x13}};
inline constexpr Key KeyEscape{std::uint8_t{0x1B}};
inline constexpr Key KeySpace{std::uint8_t{0x20}};
inline constexpr Key KeyPageUp{std::uint8_t{0x21}};
inline constexpr Key KeyPageDown{std::uint8_t{0x22}};
inline constexpr Key KeyEnd{std::uint8_t{0x23}};
inline constexpr Key KeyHome{std::uint8_t{0x24}};
inline constexpr Key KeyLeft{std::uint8_t{0x25}};
inline constexpr Key KeyUp{std::uint8_t{0x26}};
inline constexpr Key KeyRight{std::uint8_t{0x27}};
inline constexpr Key KeyDown{std::uint8_t{0x28}};
inline constexpr Key KeyPrintScreen{std::uint8_t{0x2C}};
inline constexpr Key KeyInsert{std::uint8_t{0x2D}};
inline constexpr Key KeyDelete{std::uint8_t{0x2E}};
inline constexpr Key KeyLShift{std::uint8_t{0xA0}};
inline constexpr Key KeyRShift{std::uint8_t{0xA1}};
inline constexpr Key KeyLControl{std::uint8_t{0xA2}};
inline constexpr Key KeyRControl{std::uint8_t{0xA3}};
inline constexpr Key KeyLAlt{std::uint8_t{0xA4}};
inline constexpr Key KeyRAlt{std::uint8_t{0xA5}};
inline constexpr Key Key0{'0'};
inline constexpr Key Key1{'1'};
inline constexpr Key Key2{'2'};
inline constexpr Key Key3{'3'};
inline constexpr Key Key4{'4'};
inline constexpr Key Key5{'5'};
inline constexpr Key Key6{'6'};
inline constexpr Key Key7{'7'};
inline constexpr Key Key8{'8'};
inline constexpr Key Key9{'9'};
inline constexpr Key KeyA{'A'};
inline constexpr Key KeyB{'B'};
inline constexpr Key KeyC{'C'};
inline constexpr Key KeyD{'D'};
inline constexpr Key KeyE{'E'};
inline constexpr Key KeyF{'F'};
inline constexpr Key KeyG{'G'};
inline constexpr Key KeyH{'H'};
inline constexpr Key KeyI{'I'};
inline constexpr Key KeyJ{'J'};
inline constexpr Key KeyK{'K'};
inline constexpr Key KeyL{'L'};
inline constexpr Key KeyM{'M'};
inline constexpr Key KeyN{'N'};
inline constexpr Key KeyO{'O'};
inline constexpr Key KeyP{'P'};
inline constexpr Key KeyQ{'Q'};
inline constexpr Key KeyR{'R'};
inline constexpr Key KeyS{'S'};
inline constexpr Key KeyT{'T'};
inline constexpr Key KeyU{'U'};
inline constexpr Key KeyV{'V'};
inline constexpr Key KeyW{'W'};
inline constexpr Key KeyX{'X'};
inline constexpr Key KeyY{'Y'};
inline constexpr Key KeyZ{'Z'};
inline constexpr Key KeyNum0{std::uint8_t{0x60}};
inline constexpr Key KeyNum1{std::uint8_t{0x61}};
inline constexpr Key KeyNum2{std::uint8_t{0x62}};
inline constexpr Key KeyNum3{std::uint8_t{0x63}};
inline constexpr Key KeyNum4{std::uint8_t{0x64}};
inline constexpr Key KeyNum5{std::uint8_t{0x65}};
inline constexpr Key KeyNum6{std::uint8_t{0x66}};
inline constexpr Key KeyNum7{std::uint8_t{0x67}};
inline constexpr Key KeyNum8{std::uint8_t{0x68}};
inline constexpr Key KeyNum9{std::uint8_t{0x69}};
inline constexpr Key KeyNumMultiply{std::uint8_t{0x6A}};
inline constexpr Key KeyNumAdd{std::uint8_t{0x6B}};
inline constexpr Key KeyNumSeparator{std::uint8_t{0x6C}};
inline constexpr Key KeyNumSubtract{std::uint8_t{0x6D}};
inline constexpr Key KeyNumDecimal{std::uint8_t{0x6E}};
inline constexpr Key KeyNumDivide{std::uint8_t{0x6F}};
inline constexpr Key KeyNumLock{std::uint8_t{0x90}};
inline constexpr Key KeyF1{std::uint8_t{0x70}};
inline constexpr Key KeyF2{std::uint8_t{0x71}};
inline constexpr Key KeyF3{std::uint8_t{0x72}};
inline constexpr Key KeyF4{std::uint8_t{0x73}};
inline constexpr Key KeyF5{std::uint8_t{0x74}};
inline constexpr Key KeyF6{std::uint8_t{0x75}};
inline constexpr Key KeyF7{std::uint8_t{0x76}};
inline constexpr Key KeyF8{std::uint8_t{0x77}};
inline constexpr Key KeyF9{std::uint8_t{0x78}};
inline constexpr Key KeyF10{std::uint8_t{0x79}};
inline constexpr Key KeyF11{std::uint8_t{0x7A}};
inline constexpr Key KeyF12{std::uint8_t{0x7B}};
inline constexpr Key KeyColon{std::uint8_t{0xBA}};
inline constexpr Key KeySemicolon{std::uint8_t{0xBB}};
inline constexpr Key KeyComma{std::uint8_t{0xBC}};
inline constexpr Key KeyMinus{std::uint8_t{0xBD}};
inline constexpr Key KeyPeriod{std::uint8_t{0xBE}};
inline constexpr Key KeySlash{std::uint8_t{0xBF}};
inline constexpr Key KeyAt{std::uint8_t{0xC0}};
inline constexpr Key KeyLBracket{std::uint8_t{0xDB}};
inline constexpr Key KeyYen{std::uint8_t{0xDC}};
inline constexpr Key KeyRBracket{std::uint8_t{0xDD}};
inline constexpr Key KeyCaret{std::uint8_t{0xDE}};
inline constexpr Key KeyBackslash{std::uint8_t{0xE2}};
} // namespace Input

namespace Mouse {
// Cursor in client pixels at the latest snapshot.
Point Pos();
// Cursor at the snapshot before.
Point PreviousPos();
// Pos() - PreviousPos().
Point Delta();
// Cursor in screen pixels at the latest snapshot.
Point ScreenPos();
// An intermediate cursor point between the two snapshots.
Point BetweenPos();
// Vertical wheel steps since the snapshot before (+1 per step toward the user); 0 while the GUI
// owns the mouse.
std::int32_t Wheel();
std::int32_t HorizontalWheel();
} // namespace Mouse

// Characters typed during the last frame (without the space of a Space the GUI took).
std::wstring TypedText();

} // namespace orb
