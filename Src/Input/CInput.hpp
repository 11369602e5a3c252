/*
 * Declares the input collector that stands behind the IOrbelInput interface. Event functions feed
 * it, update() turns what they gathered into records, and the getters hand out references to those
 * records. Such a reference stays valid as long as the object lives, but its content changes with
 * the next update().
 */
#pragma once

#include <atomic>
#include <mutex>

#include "Input/IOrbelInput.hpp"

namespace orb {

namespace platform {
// Declared only, since it is used here by reference; this keeps the platform header out.
struct PointerState;
}

class CInput final : public IOrbelInput {
public:
    CInput() = default;
    ~CInput() override;
    // Call this before init(), which reads the screenshot setting through the links.
    void connect(InputLinks links) override { m_links = std::move(links); }
    void init(void* window) override;
    void update() override;
    const KeyboardRecord& keyboard() override { return m_keyboard; }
    void addChar(char32_t character) override;
    void addText(std::string_view utf8) override;
    const std::wstring& text() override { return m_lastText; }
    void addWheel(std::int32_t step) override;
    void addHorizontalWheel(std::int32_t step) override;
    void devicesChanged() override;
    const MouseRecord& mouse() override { return m_mouse; }
    const PenTabletRecord& penTablet() override { return m_penTablet; }
    const ControllerRecord& controllers() override { return m_controllers; }
    void setVibration(std::int32_t index, std::uint16_t left, std::uint16_t right) override;
    const JoystickRecord& joysticks() override { return m_joysticks; }
    void addTouches(const RawTouchPoint* points, std::int32_t count) override;
    const std::vector<TouchEntry>& touches() override { return m_mouse.touches; }
    // Replaces the earlier value as a whole; update() resets it.
    void take(const TakenInput& taken) override { m_taken = taken; }
    const TakenInput& taken() override { return m_taken; }

private:
    // The mouse record from the pointer part of the input snapshot (or the touches).
    void mouseSnapshot(const platform::PointerState& pointer);
    void updateControllers(bool devicesChanged);
    void updateJoysticks(bool devicesChanged);
    bool windowFocused() const;

    KeyboardRecord m_keyboard;
    MouseRecord m_mouse;
    TakenInput m_taken;
    // Guards the text buffer that addChar() fills and update() empties.
    std::mutex m_textLock;
    std::wstring m_receivedText;
    // The text of the last update, apart from the buffer so that new characters don't alter what
    // is being read.
    std::wstring m_lastText;
    void* m_window = nullptr;
    InputLinks m_links;
    PenTabletRecord m_penTablet;
    ControllerRecord m_controllers;
    JoystickRecord m_joysticks;
    bool m_threadInputAttached = false;
    bool m_saveScreenshot = false;
    // Set by init(); update() and the destructor touch the game devices only when it is true.
    bool m_initialised = false;
};

// Counters shared with the window thread, process-wide.
std::atomic<std::int32_t>& WheelCounter();
std::atomic<std::int32_t>& HorizontalWheelCounter();
std::atomic<std::int32_t>& DeviceChangeCounter();

} // namespace orb
