#pragma once

#include <array>
#include <cstdint>

namespace orb::platform {

// Game controllers and joysticks through SDL. Opening and closing run on the window thread;
// reading states may happen on any thread.

// Starts SDL's game-controller and joystick support; false where it is unavailable.
bool InitGameControllers();
bool InitJoysticks();
void QuitGameDevices();

struct PadState {
    bool connected = false;
    std::uint16_t buttons = 0; // bits in the engine's controller button order
    std::uint8_t leftTrigger = 0;
    std::uint8_t rightTrigger = 0;
    std::int16_t thumbLX = 0;
    std::int16_t thumbLY = 0;
    std::int16_t thumbRX = 0;
    std::int16_t thumbRY = 0;
};
// Re-opens the controllers after a device change (index 0..3 in connection order).
void RefreshControllers();
PadState ReadController(int index);
bool SetControllerRumble(int index, std::uint16_t left, std::uint16_t right);

struct StickState {
    bool connected = false;
    std::int32_t buttonCount = 0;
    std::uint32_t buttons = 0;
    std::array<std::int32_t, 6> axes{};
    std::int32_t hat = -1;
};
// Re-opens the joysticks that are not game controllers (index 0..3).
void RefreshJoysticks();
StickState ReadJoystick(int index);

// Number of touch devices the system reports.
int TouchDeviceCount();

} // namespace orb::platform
