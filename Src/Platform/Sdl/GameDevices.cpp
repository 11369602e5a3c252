/*
 * Keeps up to four SDL game controllers and four other joysticks open in two slot arrays and turns
 * their live state into plain records. A subsystem has to be started first, because a refresh does
 * nothing before that; the refresh then fills the slots on the window thread, and the read and
 * rumble calls address a device by its slot index. One mutex covers both arrays, so a handle
 * cannot be closed while another thread is reading from it. Newly connected devices appear only
 * after the next refresh.
 */
#include "Platform/GameDevices.hpp"

#include "Platform/WindowSystem.hpp"

#include <SDL.h>

#include <array>
#include <mutex>

namespace orb::platform {

namespace {

// Guards both slot arrays and each use of the handles in them. It is not recursive, so code that
// holds it must not call the refresh or quit functions, which lock it again inside their
// window-thread task.
std::mutex g_mutex;
std::array<SDL_GameController*, 4> g_pads{};
std::array<SDL_Joystick*, 4> g_sticks{};

// Closes every device open in the slots (caller holds g_mutex).
template <typename Device, typename Close>
void CloseAll(std::array<Device*, 4>& slots, Close close) {
    // The reference matters: the slot itself is set to null, so a second call does not close the
    // same handle again.
    for (Device*& device : slots) {
        if (device != nullptr) {
            close(device);
            device = nullptr;
        }
    }
}

// Re-opens the slots, in connection order, with the devices the subsystem takes (on the window
// thread, once it has started).
template <typename Device, typename Open, typename Close>
void Reopen(Uint32 subsystem, std::array<Device*, 4>& slots, bool controllers, Open open, Close close) {
    if (SDL_WasInit(subsystem) == 0) {
        return;
    }
    // The task borrows the parameters by reference, so it relies on being finished before this
    // function returns.
    RunOnWindowThread([&] {
        std::lock_guard lock(g_mutex);
        CloseAll(slots, close);
        std::size_t slot = 0;
        const int count = SDL_NumJoysticks();
        for (int i = 0; i < count && slot < slots.size(); ++i) {
            // The flag splits the devices between the two arrays. With a controller, a plain stick
            // and another controller at indices 0, 1 and 2, the pads take slots 0 and 1 of g_pads
            // and the stick takes slot 0 of g_sticks.
            if ((SDL_IsGameController(i) == SDL_TRUE) == controllers) {
                slots[slot] = open(i);
                // The slot advances only after a successful open, so a device that fails to open
                // leaves no gap before the next one.
                if (slots[slot] != nullptr) {
                    ++slot;
                }
            }
        }
    });
}

// The attached device in a slot, or null (caller holds g_mutex).
template <typename Device, typename Attached>
Device* AttachedIn(const std::array<Device*, 4>& slots, int index, Attached attached) {
    if (index < 0 || index >= 4 || slots[static_cast<std::size_t>(index)] == nullptr) {
        return nullptr;
    }
    Device* device = slots[static_cast<std::size_t>(index)];
    // An unplugged device keeps its slot until the next refresh or quit; until then it reads as
    // absent and the other slots keep their numbers.
    return attached(device) == SDL_TRUE ? device : nullptr;
}

} // namespace

// SDL starts its joystick subsystem along with this one, so RefreshJoysticks also works after this
// call alone.
bool InitGameControllers() { return SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0; }

bool InitJoysticks() { return SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0; }

// Closes the handles only; the SDL subsystems stay started.
void QuitGameDevices() {
    RunOnWindowThread([] {
        std::lock_guard lock(g_mutex);
        CloseAll(g_pads, SDL_GameControllerClose);
        CloseAll(g_sticks, SDL_JoystickClose);
    });
}

void RefreshControllers() {
    Reopen(SDL_INIT_GAMECONTROLLER, g_pads, true, SDL_GameControllerOpen, SDL_GameControllerClose);
}

void RefreshJoysticks() { Reopen(SDL_INIT_JOYSTICK, g_sticks, false, SDL_JoystickOpen, SDL_JoystickClose); }

// An index outside 0..3, an empty slot or an unplugged pad gives the default record.
PadState ReadController(int index) {
    PadState state;
    std::lock_guard lock(g_mutex);
    SDL_GameController* pad = AttachedIn(g_pads, index, SDL_GameControllerGetAttached);
    if (pad == nullptr) {
        return state;
    }
    state.connected = true;
    // Buttons in the classic pad order: up, down, left, right, start, back, left stick,
    // right stick, left shoulder, right shoulder, -, -, A, B, X, Y.
    static constexpr SDL_GameControllerButton order[16] = {SDL_CONTROLLER_BUTTON_DPAD_UP,
                                                           SDL_CONTROLLER_BUTTON_DPAD_DOWN,
                                                           SDL_CONTROLLER_BUTTON_DPAD_LEFT,
                                                           SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
                                                           SDL_CONTROLLER_BUTTON_START,
                                                           SDL_CONTROLLER_BUTTON_BACK,
                                                           SDL_CONTROLLER_BUTTON_LEFTSTICK,
                                                           SDL_CONTROLLER_BUTTON_RIGHTSTICK,
                                                           SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
                                                           SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
                                                           SDL_CONTROLLER_BUTTON_INVALID,
                                                           SDL_CONTROLLER_BUTTON_INVALID,
                                                           SDL_CONTROLLER_BUTTON_A,
                                                           SDL_CONTROLLER_BUTTON_B,
                                                           SDL_CONTROLLER_BUTTON_X,
                                                           SDL_CONTROLLER_BUTTON_Y};
    // The position in the table is the bit number: A stands at index 12 and sets 0x1000. Bits 10
    // and 11 have no button and stay clear.
    for (int bit = 0; bit < 16; ++bit) {
        if (order[bit] != SDL_CONTROLLER_BUTTON_INVALID && SDL_GameControllerGetButton(pad, order[bit]) != 0) {
            state.buttons = static_cast<std::uint16_t>(state.buttons | (1u << bit));
        }
    }
    // Scales to one byte, rounding down: 32767 gives 255 and 16384 gives 127.
    auto trigger = [&](SDL_GameControllerAxis axis) {
        const int v = SDL_GameControllerGetAxis(pad, axis); // 0..32767
        return static_cast<std::uint8_t>(v <= 0 ? 0 : v * 255 / 32767);
    };
    state.leftTrigger = trigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT);
    state.rightTrigger = trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
    // SDL's Y axes grow downwards, while the record has up as positive. -32768 has no positive
    // counterpart in 16 bits, so it becomes 32767 instead of wrapping.
    auto invert = [](Sint16 v) { return static_cast<std::int16_t>(v == -32768 ? 32767 : -v); };
    state.thumbLX = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX);
    state.thumbLY = invert(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY));
    state.thumbRX = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_RIGHTX);
    state.thumbRY = invert(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_RIGHTY));
    return state;
}

// Unlike the reads, this does not ask whether the pad is still attached; for an unplugged one the
// result is whatever SDL reports.
bool SetControllerRumble(int index, std::uint16_t left, std::uint16_t right) {
    std::lock_guard lock(g_mutex);
    if (index < 0 || index >= 4 || g_pads[index] == nullptr) {
        return false;
    }
    return SDL_GameControllerRumble(g_pads[index], left, right, 0) == 0;
}

StickState ReadJoystick(int index) {
    StickState state;
    std::lock_guard lock(g_mutex);
    SDL_Joystick* stick = AttachedIn(g_sticks, index, SDL_JoystickGetAttached);
    if (stick == nullptr) {
        return state;
    }
    state.connected = true;
    // The count is the device's full number of buttons, but the mask holds just the first 32.
    state.buttonCount = SDL_JoystickNumButtons(stick);
    for (int b = 0; b < state.buttonCount && b < 32; ++b) {
        if (SDL_JoystickGetButton(stick, b) != 0) {
            state.buttons |= 1u << b;
        }
    }
    const int axes = SDL_JoystickNumAxes(stick);
    // Axes the device lacks keep their default value, and those past the sixth are ignored. Values
    // are passed on as SDL gives them, without the Y inversion of ReadController.
    for (int a = 0; a < axes && a < 6; ++a) {
        state.axes[static_cast<std::size_t>(a)] = SDL_JoystickGetAxis(stick, a);
    }
    if (SDL_JoystickNumHats(stick) > 0) {
        state.hat = SDL_JoystickGetHat(stick, 0);
    }
    return state;
}

int TouchDeviceCount() { return SDL_GetNumTouchDevices(); }

} // namespace orb::platform
