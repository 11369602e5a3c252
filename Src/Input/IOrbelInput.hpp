#pragma once

#include <functional>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Input/InputRecords.hpp"

namespace orb {

// Keyboard, mouse, touch and the other input devices, as per-frame snapshots.
class INIReader;

// What input needs of the rest of the engine, handed over by the engine's start-up before
// `init` (tests run without: focused, default settings, no screenshots).
struct InputLinks {
    const INIReader* config = nullptr;
    std::function<bool()> windowFocused;  // the focus source
    std::function<void()> saveScreenshot; // Print Screen, when the setting allows it
};

class IOrbelInput {
public:
    virtual ~IOrbelInput() = default;
    virtual void connect(InputLinks /*links*/) {}
    virtual void init(void* window) = 0;
    virtual void update() = 0;
    virtual const KeyboardRecord& keyboard() = 0;
    virtual void addChar(char32_t character) = 0;
    // Typed text as the window system delivers it (UTF-8); each character as addChar takes it.
    virtual void addText(std::string_view utf8) = 0;
    virtual const std::wstring& text() = 0;
    virtual void addWheel(std::int32_t step) = 0;
    virtual void addHorizontalWheel(std::int32_t step) = 0;
    virtual void devicesChanged() = 0;
    virtual const MouseRecord& mouse() = 0;
    virtual const PenTabletRecord& penTablet() = 0;
    virtual const ControllerRecord& controllers() = 0;
    virtual void setVibration(std::int32_t index, std::uint16_t left, std::uint16_t right) = 0;
    virtual const JoystickRecord& joysticks() = 0;
    virtual void addTouches(const RawTouchPoint* points, std::int32_t count) = 0;
    virtual const std::vector<TouchEntry>& touches() = 0;
    // The GUI takes keys and the wheel of the latest snapshot (until the next update).
    virtual void take(const TakenInput& /*taken*/) {}
    virtual const TakenInput& taken() {
        static const TakenInput none;
        return none;
    }
};

} // namespace orb
