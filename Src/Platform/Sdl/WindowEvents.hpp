#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orb::platform {

// One touch point of a finger event, in screen pixels.
struct TouchPoint {
    std::int32_t screenX = 0;
    std::int32_t screenY = 0;
    std::int32_t clientX = 0;
    std::int32_t clientY = 0;
    std::int32_t id = 0;
    bool up = false;
};

// What the event pump reports to the window procedure, already mapped to the engine's terms.
struct WindowEvent {
    enum class Type {
        Close, // close button, window manager close, SIGINT/SIGTERM
        KeyDown, // virtualKey, systemKey; repeats arrive again
        KeyUp,
        Char, // character (one code point)
        ButtonDown, // virtualKey of the mouse button
        ButtonUp,
        Wheel, // step +1 (toward the user) or -1
        HorizontalWheel, // step +1 or -1
        Resized, // restored, maximized or resized: the client size may have changed
        Minimized,
        FocusGained,
        FocusLost,
        DropFile, // path (UTF-8)
        Touch, // touches
        DeviceChange, // a game controller or joystick came or went
    };
    Type type = Type::Close;
    std::uint8_t virtualKey = 0;
    bool systemKey = false;
    bool repeat = false;
    char32_t character = 0;
    std::int32_t step = 0;
    std::string path;
    std::vector<TouchPoint> touches;
};

using WindowProcedure = void (*)(const WindowEvent& event);

// Sets the function that receives the application window's events (window thread).
void SetWindowProcedure(WindowProcedure procedure);

enum class PumpResult {
    Empty, // nothing was waiting
    Handled,
    Quit, // the quit event posted by DestroyAppWindow
};

// Takes at most one SDL event and hands it on; window thread only.
PumpResult PumpOneEvent();

// Posts the engine's own quit event (after the application window is destroyed).
void PostQuitEvent();

// The latest pointer positions seen by the window thread, in screen pixels.
struct PointerState {
    std::int32_t screenX = 0;
    std::int32_t screenY = 0;
    // The motion point before the latest one, when the pointer has moved at least twice.
    bool hasPrevious = false;
    std::int32_t previousX = 0;
    std::int32_t previousY = 0;
    // The application window's client origin on the screen.
    std::int32_t clientOriginX = 0;
    std::int32_t clientOriginY = 0;
};
PointerState ReadPointerState();
// Samples the global pointer position (window thread, once per loop turn).
void SamplePointer();

} // namespace orb::platform
