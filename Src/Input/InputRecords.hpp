#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <vector>

#include "Orbel/Types.hpp"

namespace orb {

// The keyboard snapshot of one frame and the one before.
struct KeyboardRecord {
    std::array<std::uint8_t, 256> current{};
    std::array<std::uint8_t, 256> previous{};
    std::vector<std::uint8_t> activeKeys;
    bool anyKeyClicked = false;
    bool anyKeyPressed = false;
    bool anyKeyReleased = false;
};

// A touch point as the window thread hands it over.
struct RawTouchPoint {
    std::int32_t clientX = 0;
    std::int32_t clientY = 0;
    std::int32_t screenX = 0;
    std::int32_t screenY = 0;
    std::int32_t id = 0;
    bool up = false; // the contact was lifted
};

struct TouchEntry {
    Point pos;
    Point previousPos;
    std::int32_t id = 0;
};

struct MouseRecord {
    Point clientPos;
    Point screenPos;
    Point previousClientPos;
    Point previousScreenPos;
    Point betweenPos;
    std::int32_t wheel = 0;
    std::int32_t horizontalWheel = 0;
    bool touchActive = false;
    std::int32_t primaryTouchId = 0;
    std::vector<RawTouchPoint> rawTouches;
    std::vector<TouchEntry> touches;
    std::mutex lock;
    std::array<double, 6> ray{};
    bool multiTouchAvailable = false;
};

// Pen tablets have no stand-in on this platform: the record stays empty.
struct PenTabletRecord {
    bool available = false;
    double pressure = 0.0;
    double tiltX = 0.0;
    double tiltY = 0.0;
};

struct ControllerState {
    bool connected = false;
    std::uint16_t buttons = 0;
    std::uint8_t leftTrigger = 0;
    std::uint8_t rightTrigger = 0;
    std::int16_t thumbLX = 0;
    std::int16_t thumbLY = 0;
    std::int16_t thumbRX = 0;
    std::int16_t thumbRY = 0;
};

struct ControllerRecord {
    bool available = false;
    std::array<ControllerState, 4> pads{};
};

struct JoystickState {
    bool connected = false;
    std::int32_t buttonCount = 0;
    std::uint32_t buttons = 0;
    std::array<std::int32_t, 6> axes{};
    std::int32_t hat = -1;
};

struct JoystickRecord {
    bool available = false;
    std::array<JoystickState, 4> sticks{};
};

// The codes whose state makes up "any key", in their checking order.
extern const std::array<std::uint8_t, 105> AnyKeyCodes;

// Takes a new keyboard snapshot: previous := current, current := the down bits of the state
// buffer (bit 7), all up when not focused; rebuilds the active-key list and the any-key flags.
void TakeKeyboardSnapshot(KeyboardRecord& keyboard, const std::uint8_t* stateBuffer, bool focused);

} // namespace orb
