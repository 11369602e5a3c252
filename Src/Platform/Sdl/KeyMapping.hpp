#pragma once

#include <cstdint>

namespace orb::platform {

// Virtual-key code of an SDL key event (SDL_Keycode, SDL_Scancode, SDL_Keymod as plain
// integers), 0 when the key has no code. Letters and digits follow the keyboard layout (they
// come from the key code); the numeric keypad follows Num Lock; the punctuation keys take the
// code of the character they type, falling back on their position.
std::uint8_t VirtualKeyFromSdl(std::int32_t keycode, std::int32_t scancode, std::uint16_t modifiers);

// The generic code of a sided modifier: Shift 0x10 for 0xA0/0xA1, Ctrl 0x11 for 0xA2/0xA3, Alt
// 0x12 for 0xA4/0xA5; every other code is its own.
std::uint8_t GenericKeyCode(std::uint8_t virtualKey);

// Virtual-key code of an SDL mouse button (SDL_BUTTON_LEFT ...), 0 for other buttons.
std::uint8_t VirtualKeyFromMouseButton(std::uint8_t button);

// True for the keys that arrive as system keys (Alt, F10 and any key while Alt is held):
// they do not count as ordinary key presses.
bool IsSystemKey(std::uint8_t virtualKey, std::uint16_t modifiers);

} // namespace orb::platform
