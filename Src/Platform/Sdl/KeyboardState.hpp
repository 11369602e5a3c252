#pragma once

#include <cstdint>

namespace orb::platform {

// The 256-entry key-state table indexed by virtual-key code, written by the window thread from
// key and mouse-button events and read whole by the main thread. The sided modifier codes
// (0xA0..0xA5) are stored; the generic Shift, Ctrl and Alt codes (0x10, 0x11, 0x12) read as
// down whenever either side is down.

void SetKeyState(std::uint8_t virtualKey, bool down);
bool IsKeyDown(std::uint8_t virtualKey);
// Copies the table: 0x80 for a key that is down, 0 otherwise (the form of a keyboard-state
// buffer).
void ReadKeyboardState(std::uint8_t out[256]);
// Every key up (the window lost the keyboard focus).
void ClearKeyboardState();

} // namespace orb::platform
