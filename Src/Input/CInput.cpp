/*
 * Collects keyboard, text, mouse, touch, controller and joystick input and turns it into records
 * that stay steady between two calls of update(). Events arrive through the add functions, which
 * only raise atomic counters or fill buffers under a lock. update() then takes what has gathered,
 * empties the counters and the text, and rebuilds the records. init() must come first for
 * controllers and joysticks, because update() skips them until then.
 */
#include "Input/CInput.hpp"

#include "Core/Config/INIReader.hpp"

#include "Orbel/Log.hpp"
#include "Platform/GameDevices.hpp"
#include "Platform/WindowSystem.hpp"

#include <map>

namespace orb {

// A local static exists from its first use, so the counter can be reached without a CInput object
// and whatever the order of static initialisation.
std::atomic<std::int32_t>& WheelCounter() {
    static std::atomic<std::int32_t> counter{0};
    return counter;
}

std::atomic<std::int32_t>& HorizontalWheelCounter() {
    static std::atomic<std::int32_t> counter{0};
    return counter;
}

std::atomic<std::int32_t>& DeviceChangeCounter() {
    static std::atomic<std::int32_t> counter{0};
    return counter;
}

// Shuts the game devices down only if init() ran, so an object that was merely constructed leaves
// them alone.
CInput::~CInput() {
    if (m_initialised) {
        platform::QuitGameDevices();
    }
}

void CInput::init(void* window) {
    m_window = window;
    m_initialised = true;

    // Where the pointer is now: no event may have told it yet, and the first snapshot must not
    // read the way from (0, 0) to there as a move.
    platform::RunOnWindowThread([] { platform::PlacePointerFromScreen(); });
    const platform::PointerState p = platform::ReadPointerState();
    m_mouse.clientPos = {p.clientX, p.clientY};
    m_mouse.clientOrigin = {p.originX, p.originY};
    // All three positions start equal, so the first update measures movement from the real pointer
    // position.
    m_mouse.previousClientPos = m_mouse.clientPos;
    m_mouse.betweenPos = m_mouse.clientPos;

    // Pen tablet: no driver interface on this platform.
    Log(LogLevel::Info, L"Wintab32.dll が無いので、ペンタブは利用できません。");

    if (platform::InitGameControllers()) {
        m_controllers.available = true;
        Log(LogLevel::Info, L"XInput コントローラーを使用できます。");
        platform::RefreshControllers();
    } else {
        Log(LogLevel::Info, L"XInput コントローラーは使用できません。");
    }
    if (platform::InitJoysticks()) {
        m_joysticks.available = true;
        Log(LogLevel::Info, L"ジョイスティックを使用できます。");
        platform::RefreshJoysticks();
        // Passing true forces a read of all four slots; otherwise sticks that are not yet marked
        // connected would be skipped.
        updateJoysticks(true);
    } else {
        Log(LogLevel::Info, L"ジョイスティックを使用できません。");
    }

    if (platform::TouchDeviceCount() > 0) {
        Log(LogLevel::Info, L"マルチタッチをサポートしています。");
        m_mouse.multiTouchAvailable = true;
    } else {
        Log(LogLevel::Info, L"マルチタッチには対応していません。");
    }

    if (m_links.config != nullptr) {
        m_saveScreenshot = m_links.config->get(L"Window.bSaveScreenshot", false);
    }
}

// Without a link the window counts as focused, so input works where nobody supplies the test.
bool CInput::windowFocused() const {
    return m_links.windowFocused ? m_links.windowFocused() : true;
}

void CInput::update() {
    // The key table is already shared between the threads; there is nothing to attach.
    m_threadInputAttached = true;

    // Reads and clears in one step, so a change reported meanwhile is kept for the next update.
    // Several changes lead to a single refresh.
    const bool changed = DeviceChangeCounter().exchange(0) != 0;

    std::uint8_t buffer[256];
    platform::PointerState pointer;
    platform::ReadInputSnapshot(buffer, pointer);
    TakeKeyboardSnapshot(m_keyboard, buffer, windowFocused());
    // What was marked as taken holds only until the next update.
    m_taken = TakenInput{};

    // Fires only when the key goes from up to down, so holding it saves one picture.
    if (m_saveScreenshot && m_keyboard.current[0x2C] != 0 && m_keyboard.previous[0x2C] == 0) {
        if (m_links.saveScreenshot) {
            m_links.saveScreenshot(); // automatic time-stamped name
        }
    }

    {
        // The text received since the last update becomes the readable text, and an update without
        // new text leaves it empty. The clear() is needed because a moved-from string has no
        // guaranteed content.
        std::lock_guard lock(m_textLock);
        m_lastText = std::move(m_receivedText);
        m_receivedText.clear();
    }

    if (m_initialised) {
        updateJoysticks(changed);
        updateControllers(changed);
    }

    mouseSnapshot(pointer);

    // An active touch also counts as key 0x01 being held. This must follow the keyboard snapshot,
    // which fills the table.
    if (m_mouse.touchActive) {
        m_keyboard.current[0x01] = 0x80;
    }
}

void CInput::mouseSnapshot(const platform::PointerState& p) {
    m_mouse.wheel = WheelCounter().exchange(0);
    m_mouse.horizontalWheel = HorizontalWheelCounter().exchange(0);
    // Must be saved before either branch below overwrites the position.
    m_mouse.previousClientPos = m_mouse.clientPos;

    std::lock_guard lock(m_mouse.lock);
    if (m_mouse.touchActive) {
        // Last update's positions by touch id, so that each finger is matched to itself even if
        // the order of the list changes.
        std::map<std::int32_t, Point> before;
        for (const TouchEntry& t : m_mouse.touches) {
            before[t.id] = t.pos;
        }
        std::vector<TouchEntry> now;
        for (const RawTouchPoint& p : m_mouse.rawTouches) {
            // The primary finger acts as the mouse pointer. The origin follows from it: screen x
            // 500 with client x 120 gives 380.
            if (p.id == m_mouse.primaryTouchId) {
                m_mouse.clientPos = {p.clientX, p.clientY};
                m_mouse.clientOrigin = {p.screenX - p.clientX, p.screenY - p.clientY};
            }
            TouchEntry entry;
            entry.pos = {p.clientX, p.clientY};
            const auto it = before.find(p.id);
            // A finger that has just landed has no earlier position; using its current one gives
            // it no movement.
            entry.previousPos = it != before.end() ? it->second : entry.pos;
            entry.id = p.id;
            now.push_back(entry);
        }
        m_mouse.touches = std::move(now);
        m_mouse.betweenPos = {(m_mouse.previousClientPos.x + m_mouse.clientPos.x) / 2,
                              (m_mouse.previousClientPos.y + m_mouse.clientPos.y) / 2};
    } else {
        m_mouse.clientPos = {p.clientX, p.clientY};
        m_mouse.clientOrigin = {p.originX, p.originY};
        const Point second{p.previousX, p.previousY};
        // Prefers a real intermediate point from the snapshot if it differs from the last
        // position; otherwise the midpoint stands in, for example x = 15 between 10 and 20.
        if (p.hasPrevious && second != m_mouse.previousClientPos) {
            m_mouse.betweenPos = second;
        } else {
            m_mouse.betweenPos = {(m_mouse.previousClientPos.x + m_mouse.clientPos.x) / 2,
                                  (m_mouse.previousClientPos.y + m_mouse.clientPos.y) / 2};
        }
    }
    // The 3D ray needs a scene camera, which this engine does not provide: it stays zero.
}

void CInput::addChar(char32_t character) {
    std::lock_guard lock(m_textLock);
    m_receivedText.push_back(static_cast<wchar_t>(character));
}

// Counts single notches only; zero or a larger step is ignored. Opposite steps between two updates
// cancel out.
void CInput::addWheel(std::int32_t step) {
    if (step == 1 || step == -1) {
        WheelCounter().fetch_add(step);
    }
}

void CInput::addHorizontalWheel(std::int32_t step) {
    if (step == 1 || step == -1) {
        HorizontalWheelCounter().fetch_add(step);
    }
}

void CInput::devicesChanged() { DeviceChangeCounter().fetch_add(1); }

void CInput::setVibration(std::int32_t index, std::uint16_t left, std::uint16_t right) {
    platform::SetControllerRumble(index, left, right);
}

void CInput::addTouches(const RawTouchPoint* points, std::int32_t count) {
    std::lock_guard lock(m_mouse.lock);
    // Each call replaces the whole list of contacts. A null or empty list clears it but leaves the
    // active flag as it was.
    m_mouse.rawTouches.clear();
    if (points == nullptr || count <= 0) {
        return;
    }
    for (std::int32_t i = 0; i < count; ++i) {
        if (!m_mouse.touchActive) {
            // With no touch active, the first contact that isn't lifting becomes the primary one.
            // The break ends only this search; all contacts are still copied below.
            if (!points[i].up) {
                m_mouse.primaryTouchId = points[i].id;
                m_mouse.touchActive = true;
                break;
            }
        } else if (points[0].up) {
            m_mouse.touchActive = false;
        }
    }
    m_mouse.rawTouches.assign(points, points + count);
}

void CInput::updateControllers(bool devicesChanged) {
    if (!m_controllers.available) {
        return;
    }
    if (devicesChanged) {
        platform::RefreshControllers();
    }
    for (int i = 0; i < 4; ++i) {
        ControllerState& pad = m_controllers.pads[static_cast<std::size_t>(i)];
        // Empty slots are polled only after a device change, so a newly plugged pad appears once
        // devicesChanged() has been called.
        if (!pad.connected && !devicesChanged) {
            continue;
        }
        const ControllerState now = platform::ReadController(i);
        // Compared before the slot is overwritten, so only a change of connection is logged, not
        // every update.
        if (now.connected != pad.connected) {
            Log(LogLevel::Info, L"XInput コントローラ [", i,
                now.connected ? L"] が接続されました。" : L"] が切断されました。");
        }
        pad = now;
    }
}

// Works like updateControllers(): a stick already connected is read at every update, an empty slot
// only on a device change.
void CInput::updateJoysticks(bool devicesChanged) {
    if (!m_joysticks.available) {
        return;
    }
    if (devicesChanged) {
        platform::RefreshJoysticks();
    }
    for (int i = 0; i < 4; ++i) {
        JoystickState& stick = m_joysticks.sticks[static_cast<std::size_t>(i)];
        if (!stick.connected && !devicesChanged) {
            continue;
        }
        const JoystickState now = platform::ReadJoystick(i);
        if (now.connected && !stick.connected) {
            Log(LogLevel::Info, L"ジョイスティック [", i, L"] が接続されました。 (ボタン数: ", now.buttonCount);
        } else if (!now.connected && stick.connected) {
            Log(LogLevel::Info, L"ジョイスティック [", i, L"] が切断されました。");
        }
        stick = now;
    }
}

} // namespace orb
