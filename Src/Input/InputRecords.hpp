#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <vector>

#include "Orbel/Types.hpp"
#include "Platform/GameDevices.hpp"
#include "Platform/WindowSystem.hpp"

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

// What the GUI took of the latest snapshot for itself: those keys (mouse buttons among them) read
// as up for the program, the wheel as still. Every snapshot starts with nothing taken.
struct TakenInput {
    std::array<bool, 256> keys{};
    bool wheel = false;
    bool any = false; // some key is taken
};

// A touch point as the window thread hands it over.
using RawTouchPoint = platform::TouchPoint;

struct TouchEntry {
    Point pos;
    Point previousPos;
    std::int32_t id = 0;
};

// The pointer in client coordinates of the application window, as the window reports it.
struct MouseRecord {
    Point clientPos;
    Point previousClientPos;
    Point betweenPos;
    // The client area's top-left corner on the screen when the snapshot was taken; a screen
    // position is the client position moved by it, worked out only where one is asked for.
    Point clientOrigin;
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

// A controller's state as the game-device port reads it.
using ControllerState = platform::PadState;

struct ControllerRecord {
    bool available = false;
    std::array<ControllerState, 4> pads{};
};

// A joystick's state as the game-device port reads it.
using JoystickState = platform::StickState;

struct JoystickRecord {
    bool available = false;
    std::array<JoystickState, 4> sticks{};
};

// The codes whose state makes up "any key", in their checking order.
extern const std::array<std::uint8_t, 105> AnyKeyCodes;

// Takes a new keyboard snapshot: previous := current, current := the down bit of each key in the
// state buffer (0x80, kept as it is), all up when not focused; rebuilds the active-key list and
// the any-key flags.
void TakeKeyboardSnapshot(KeyboardRecord& keyboard, const std::uint8_t* stateBuffer, bool focused);

} // namespace orb
