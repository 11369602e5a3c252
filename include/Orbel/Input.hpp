#pragma once

/// \file
/// Keyboard and mouse input: keys, key combinations, the predefined keys, the mouse and typed
/// text, read from the snapshot each frame step takes.

#include <cstdint>
#include <string>

#include "Orbel/Types.hpp"

namespace orb {

/// One key by its virtual-key code; mouse buttons are keys too (0x01 left, 0x02 right,
/// 0x04 middle, 0x05 and 0x06 the extra buttons). Tests read the per-frame snapshots.
///
/// Each frame step (System::Update()) takes a snapshot of every key; the tests compare the
/// latest snapshot with the one before. Keys read as up while the window does not have the
/// keyboard focus, and always when the engine is not running.
class Key {
public:
    /// Code 0, a key that is never down.
    constexpr Key() = default;
    /// The key of a virtual-key code.
    constexpr explicit Key(std::uint8_t code) : m_code(code) {}
    /// The key of a virtual-key code (its low byte).
    constexpr explicit Key(int code) : m_code(static_cast<std::uint8_t>(code & 0xFF)) {}
    /// A character: 'a'..'z' give the codes of 'A'..'Z'.
    constexpr explicit Key(char c) : m_code(static_cast<std::uint8_t>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c)) {}
    /// A wide character, as for char.
    constexpr explicit Key(wchar_t c)
        : m_code(static_cast<std::uint8_t>(c >= L'a' && c <= L'z' ? c - L'a' + L'A' : c)) {}

    /// The virtual-key code.
    constexpr std::uint8_t code() const { return m_code; }

    /// Down at the latest snapshot.
    bool pressed() const;
    /// Down now and up at the snapshot before.
    bool clicked() const;
    /// Up now and down at the snapshot before.
    bool released() const;
    /// Taken by the GUI at the latest snapshot (a mouse button pressed on a panel, a key a
    /// focused widget used): pressed, clicked and released are then false for the program.
    bool taken() const;

    /// Equal when the codes are.
    friend constexpr bool operator==(const Key&, const Key&) = default;

private:
    std::uint8_t m_code = 0;
};

/// A modifier held with a key (Ctrl with C).
class KeyCombination {
public:
    /// The combination of `modifier` held and `key` (also written `modifier + key`).
    constexpr KeyCombination(Key modifier, Key key) : m_modifier(modifier), m_key(key) {}
    /// The key held.
    constexpr Key modifier() const { return m_modifier; }
    /// The key clicked.
    constexpr Key key() const { return m_key; }
    /// The modifier is pressed and the key clicked.
    bool clicked() const;

private:
    Key m_modifier;
    Key m_key;
};

/// The combination of `modifier` held and `key` clicked: `(Input::KeyControl + Input::KeyC).clicked()`.
constexpr KeyCombination operator+(Key modifier, Key key) { return KeyCombination(modifier, key); }

/// Any key of the keyboard (mouse buttons excluded): the predefined keys of Input; keys the GUI
/// took are left out.
namespace AnyKey {
/// A key went down in this frame.
bool Clicked();
/// A key is down at the latest snapshot.
bool Pressed();
/// A key went up in this frame.
bool Released();
} // namespace AnyKey

/// The predefined keys.
///
/// The sided modifiers (KeyLShift, KeyRControl, ...) are one side each; KeyShift, KeyControl and
/// KeyAlt read as down whenever either side is.
namespace Input {
/// \name Mouse buttons
/// @{

/// A mouse button as a key: MouseL left, MouseR right, MouseM middle, MouseX1 and MouseX2 the
/// extra buttons (a touch on a touch screen is the left button).
inline constexpr Key MouseL{std::uint8_t{0x01}};
inline constexpr Key MouseR{std::uint8_t{0x02}};
inline constexpr Key MouseM{std::uint8_t{0x04}};
inline constexpr Key MouseX1{std::uint8_t{0x05}};
inline constexpr Key MouseX2{std::uint8_t{0x06}};
/// @}
/// \name Control, editing and cursor keys
/// @{

/// A control, editing or cursor key, named as on the keyboard.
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
/// @}
/// \name Digit keys
/// @{

/// A digit key of the main block (code '0'..'9').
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
/// @}
/// \name Letter keys
/// @{

/// A letter key (code 'A'..'Z'; Key('a') is the same key as Key('A')).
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
/// @}
/// \name Numeric keypad
/// @{

/// A key of the numeric keypad.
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
/// @}
/// \name Function keys
/// @{

/// A function key, F1 to F12.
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
/// @}
/// \name Punctuation keys
/// @{

/// A punctuation key, named by the character it has on a Japanese keyboard (KeyYen and
/// KeyBackslash are the two backslash keys of that layout).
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
/// @}
} // namespace Input

/// The mouse pointer and wheels, from the frame step's snapshot. Every function gives 0 (or the
/// point (0, 0)) when the engine is not running.
namespace Mouse {
/// Cursor in client pixels at the latest snapshot.
Point Pos();
/// Cursor at the snapshot before.
Point PreviousPos();
/// Pos() - PreviousPos().
Point Delta();
/// Cursor in screen pixels at the latest snapshot.
Point ScreenPos();
/// An intermediate cursor point between the two snapshots: the last position the pointer
/// reported before Pos(), or the midpoint of the two.
Point BetweenPos();
/// Vertical wheel steps since the snapshot before (+1 per step toward the user); 0 while the GUI
/// owns the mouse.
std::int32_t Wheel();
/// Horizontal wheel steps since the snapshot before.
std::int32_t HorizontalWheel();
} // namespace Mouse

/// Characters typed during the last frame, without the space of a Space the GUI took (empty when
/// the engine is not running).
std::wstring TypedText();

} // namespace orb
