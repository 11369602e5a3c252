#include "Platform/WindowSystem.hpp"

#include "Platform/Sdl/KeyMapping.hpp"
#include "Platform/Sdl/SdlState.hpp"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <string>

namespace orb::platform {

namespace {

std::atomic<WindowProcedure> g_procedure{nullptr};
std::atomic<std::uint32_t> g_appWindowId{0};
std::atomic<std::uint32_t> g_quitEventType{0};
std::atomic<std::uint32_t> g_wakeEventType{0};
std::atomic<bool> g_wakePending{false};
std::atomic<std::uint64_t> g_contentEpoch{0};
// Longest waits of the window thread without an event. Outside the window the pointer's position
// is read from the screen: when the pointer's motion over the whole display is watched (X11 with
// XInput 2), a move wakes the window thread and only the dialogs' toolkit is served on a timer;
// where it is not, the position is polled, so it is read often then.
constexpr int PointerOutsideWaitMilliseconds = 10;
constexpr int IdleWaitMilliseconds = 50;
// With nothing that comes unannounced, the thread sleeps until it is woken; the bound only keeps
// SDL's own housekeeping (a focus change held back after a display mode change, the screen
// saver's suspension) going.
constexpr int QuietWaitMilliseconds = 500;
bool g_pointerOutside = true; // window thread only
// The pointer's place is read from the screen at the next turn while it is outside (window thread
// only): it moved, the window moved, the program warped it, or it has just left the window.
bool g_readPointer = true;
bool g_pointerWatched = false; // the last wait watched the pointer's motion (window thread only)
std::uint64_t g_dispatched = 0; // window thread only
// A longest wait that replaces the ones above when set (milliseconds; 0: not set).
std::atomic<int> g_longestWait{0};
std::uint64_t g_waitsRunOut = 0; // window thread only

// Fingers currently down, by SDL finger id (window thread only).
struct Finger {
    std::int32_t id = 0;
    float x = 0;
    float y = 0;
};
std::map<SDL_FingerID, Finger> g_fingers;
std::int32_t g_nextFingerId = 1;

void Dispatch(const WindowEvent& event) {
    if (WindowProcedure procedure = g_procedure.load()) {
        procedure(event);
    }
}

bool IsAppWindow(Uint32 windowId) { return windowId != 0 && windowId == g_appWindowId.load(); }

bool NextEventIsMotion() {
    SDL_Event next;
    return SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 &&
        next.type == SDL_MOUSEMOTION;
}

// A point of the application window's client area, as its event reports it.
void RecordWindowPoint(Uint32 windowId, std::int32_t x, std::int32_t y, bool moreMotionFollows) {
    if (IsAppWindow(windowId)) {
        RecordPointerMotion(x, y, moreMotionFollows);
    }
}

Display* AppX11Display();

// The pointer's client point from its place on the screen: asked of the X server where the
// window is on X11, SDL's global state elsewhere.
void ClientPointFromScreen(SDL_Window* window, int& clientX, int& clientY) {
    int x = 0, y = 0;
    if (!ReadPointerOnDisplay(AppX11Display(), x, y)) {
        SDL_GetGlobalMouseState(&x, &y);
    }
    int wx = 0, wy = 0;
    if (window != nullptr) {
        SDL_GetWindowPosition(window, &wx, &wy);
    }
    clientX = x - wx;
    clientY = y - wy;
}

// The pointer's client point from its place on the screen, for the times no event of the
// window reports it: outside the window, and when the window moved under a pointer held still.
void RecordPointerFromScreen(SDL_Window* window) {
    int x = 0, y = 0;
    ClientPointFromScreen(window, x, y);
    RecordPointerMotion(x, y, false);
}

void DispatchText(std::string utf8) {
    WindowEvent e;
    e.type = WindowEvent::Type::Text;
    e.text = std::move(utf8);
    Dispatch(e);
}

// Characters that text input does not deliver but a key press types.
char ControlCharacter(std::uint8_t vk, std::uint16_t mods) {
    if ((mods & KMOD_CTRL) != 0 && (mods & KMOD_ALT) == 0 && vk >= 'A' && vk <= 'Z') {
        return static_cast<char>(vk - 'A' + 1);
    }
    switch (vk) {
    case 0x08: return 0x08;
    case 0x09: return 0x09;
    case 0x0D: return 0x0D;
    case 0x1B: return 0x1B;
    default: return 0;
    }
}

// The code each key was given when it went down, by scancode (window thread only). Its repeats
// and its release carry that code, whatever the modifiers and lock keys are by then: Ctrl+Pause
// goes down as Cancel and comes up as Cancel after Ctrl was let go, a keypad key comes up as the
// code Num Lock gave it at the press.
std::array<std::uint8_t, SDL_NUM_SCANCODES> g_codeAtPress{};

std::uint8_t KeyCode(const SDL_KeyboardEvent& key, bool down) {
    std::uint8_t vk = VirtualKeyFromSdl(key.keysym.sym, key.keysym.scancode, key.keysym.mod);
    const int scan = key.keysym.scancode;
    if (scan <= SDL_SCANCODE_UNKNOWN || scan >= SDL_NUM_SCANCODES) {
        return vk; // keys SDL cannot tell apart have nothing to remember them by
    }
    std::uint8_t& atPress = g_codeAtPress[static_cast<std::size_t>(scan)];
    if (down) {
        if (key.repeat != 0 && atPress != 0) {
            vk = atPress;
        } else {
            atPress = vk;
        }
    } else {
        if (atPress != 0) {
            vk = atPress;
        }
        atPress = 0;
    }
    return vk;
}

void HandleKey(const SDL_KeyboardEvent& key, bool down) {
    const std::uint8_t vk = KeyCode(key, down);
    if (vk == 0) {
        return;
    }
    SetKeyState(vk, down);
    WindowEvent e;
    e.type = down ? WindowEvent::Type::KeyDown : WindowEvent::Type::KeyUp;
    // Sided modifiers reach the window procedure as their generic codes.
    e.virtualKey = GenericKeyCode(vk);
    e.systemKey = IsSystemKey(e.virtualKey, key.keysym.mod);
    e.repeat = key.repeat != 0;
    Dispatch(e);
    if (down && !e.systemKey) {
        if (const char c = ControlCharacter(vk, key.keysym.mod)) {
            DispatchText(std::string(1, c));
        }
    }
}

void HandleButton(const SDL_MouseButtonEvent& button, bool down) {
    const std::uint8_t vk = VirtualKeyFromMouseButton(button.button);
    if (vk == 0) {
        return;
    }
    // The state goes with the point where the button changed.
    RecordWindowPoint(button.windowID, button.x, button.y, false);
    SetKeyState(vk, down);
    if (down) {
        SDL_CaptureMouse(SDL_TRUE);
    } else if ((SDL_GetMouseState(nullptr, nullptr) & ~SDL_BUTTON(button.button)) == 0) {
        SDL_CaptureMouse(SDL_FALSE);
    }
    WindowEvent e;
    e.type = down ? WindowEvent::Type::ButtonDown : WindowEvent::Type::ButtonUp;
    e.virtualKey = vk;
    Dispatch(e);
}

void HandleWheel(const SDL_MouseWheelEvent& wheel) {
    int y = wheel.y;
    int x = wheel.x;
    if (wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
        y = -y;
        x = -x;
    }
    if (y != 0) {
        WindowEvent e;
        e.type = WindowEvent::Type::Wheel;
        e.step = y < 0 ? +1 : -1; // +1 per step toward the user
        Dispatch(e);
    }
    if (x != 0) {
        WindowEvent e;
        e.type = WindowEvent::Type::HorizontalWheel;
        e.step = x < 0 ? -1 : +1;
        Dispatch(e);
    }
}

void HandleFinger(const SDL_TouchFingerEvent& finger) {
    SDL_Window* window = SDL_GetWindowFromID(g_appWindowId.load());
    if (window == nullptr) {
        return;
    }
    const bool up = finger.type == SDL_FINGERUP;
    auto it = g_fingers.find(finger.fingerId);
    if (it == g_fingers.end()) {
        if (up) {
            return;
        }
        it = g_fingers.emplace(finger.fingerId, Finger{g_nextFingerId++, 0, 0}).first;
    }
    it->second.x = finger.x;
    it->second.y = finger.y;

    int wx = 0, wy = 0, ww = 0, wh = 0;
    SDL_GetWindowPosition(window, &wx, &wy);
    SDL_GetWindowSize(window, &ww, &wh);
    auto toPoint = [&](const Finger& f, bool isUp) {
        TouchPoint p;
        p.clientX = static_cast<std::int32_t>(f.x * static_cast<float>(ww));
        p.clientY = static_cast<std::int32_t>(f.y * static_cast<float>(wh));
        p.screenX = p.clientX + wx;
        p.screenY = p.clientY + wy;
        p.id = f.id;
        p.up = isUp;
        return p;
    };
    WindowEvent e;
    e.type = WindowEvent::Type::Touch;
    // The finger that changed comes first, the others follow.
    e.touches.push_back(toPoint(it->second, up));
    for (const auto& [sdlId, f] : g_fingers) {
        if (sdlId != finger.fingerId) {
            e.touches.push_back(toPoint(f, false));
        }
    }
    if (up) {
        g_fingers.erase(it);
    }
    Dispatch(e);
}

void HandleWindowEvent(const SDL_WindowEvent& w) {
    if (!IsAppWindow(w.windowID)) {
        return;
    }
    switch (w.event) {
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_MOVED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_DISPLAY_CHANGED: g_contentEpoch.fetch_add(1); break;
    default: break;
    }
    WindowEvent e;
    switch (w.event) {
    case SDL_WINDOWEVENT_CLOSE: e.type = WindowEvent::Type::Close; break;
    case SDL_WINDOWEVENT_MOVED:
        // A pointer held still inside the window now has another client point; outside, it is
        // read again with the next sample.
        if (SDL_Window* window = SDL_GetWindowFromID(w.windowID); window != nullptr && SDL_GetMouseFocus() == window) {
            RecordPointerFromScreen(window);
        }
        g_readPointer = true;
        return;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED:
        // The new size is published before the window procedure raises its resize request: a
        // frame that takes the request must read the size that caused it, not the one before
        // (it would resize to the old size, and the request would be spent).
        PublishAppWindowGeometry();
        e.type = WindowEvent::Type::Resized;
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        SDL_EnableScreenSaver();
        e.type = WindowEvent::Type::Minimized;
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        // The screen saver waits only while the user works in this window.
        SDL_DisableScreenSaver();
        e.type = WindowEvent::Type::FocusGained;
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        SDL_EnableScreenSaver();
        ClearKeyboardState();
        g_codeAtPress.fill(0);
        e.type = WindowEvent::Type::FocusLost;
        break;
    default: return;
    }
    Dispatch(e);
}

} // namespace

void RegisterEngineEvents() {
    if (g_quitEventType.load() == 0) {
        const Uint32 type = SDL_RegisterEvents(2);
        if (type != static_cast<Uint32>(-1)) {
            g_wakeEventType.store(type + 1);
            g_quitEventType.store(type);
        }
    }
}

namespace {

// Written by any thread that hands the window thread work. On X11 the window thread polls it
// beside the display connection: SDL's own wake-up would send an X event to a window from another
// connection, which the server can take after the window thread destroyed that window (an X
// error that ends the process).
int WakeDescriptor() {
    static const int fd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    return fd;
}

std::atomic<bool> g_sdlWaits{false}; // the window thread waits in SDL (no X11 display)

Display* AppX11Display() {
    SDL_Window* w = SDL_GetWindowFromID(g_appWindowId.load());
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (w == nullptr || SDL_GetWindowWMInfo(w, &info) == SDL_FALSE || info.subsystem != SDL_SYSWM_X11) {
        return nullptr;
    }
    return info.info.x11.display;
}

} // namespace

void WaitForWindowWork() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        SDL_Delay(1);
        return;
    }
    // Scripts that drive the program over X properties (which make no SDL event) are answered
    // at once.
    Display* display = AppX11Display();
    const int wake = WakeDescriptor();
    // The pointer's motion anywhere on the display is watched while the window is on X11 (also
    // while the pointer is inside, so that what the watch receives never piles up unread).
    const int watch = display != nullptr && wake >= 0 ? PointerWatchDescriptor(display) : -1;
    g_pointerWatched = watch >= 0;
    const int longest = g_longestWait.load();
    const int wait = longest > 0               ? longest
        : TestSyncEnabled()                    ? 1
        : g_pointerOutside && !g_pointerWatched ? PointerOutsideWaitMilliseconds
        : WindowThreadHooks::needTurns()       ? IdleWaitMilliseconds
                                               : QuietWaitMilliseconds;
    g_sdlWaits.store(display == nullptr || wake < 0);
    if (display == nullptr || wake < 0) {
        // A wake-up that came while this thread did not wait in SDL (before its first wait, or
        // while it waited on the display connection) pushed no SDL event: it is taken here
        // instead of waited for. The wait was announced above, before the flag is read, and a
        // waker sets the flag before it reads the announcement, so one of the two sees the other.
        if (g_wakePending.exchange(false)) {
            return;
        }
        if (SDL_WaitEventTimeout(nullptr, wait) == 0) {
            ++g_waitsRunOut;
        }
        return;
    }
    // What the connection has already delivered (read by SDL, Xlib or XCB) needs no wait.
    SDL_PumpEvents();
    if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0 ||
        XPending(display) > 0) {
        return;
    }
    pollfd fds[3] = {{ConnectionNumber(display), POLLIN, 0}, {wake, POLLIN, 0}, {watch, POLLIN, 0}};
    const int ready = ::poll(fds, watch >= 0 ? 3 : 2, wait);
    if (ready == 0) {
        ++g_waitsRunOut;
    }
    if (ready > 0 && (fds[1].revents & POLLIN) != 0) {
        std::uint64_t count = 0;
        [[maybe_unused]] const ssize_t n = ::read(wake, &count, sizeof count);
    }
    // Work handed over from now on wakes the next wait; what came before is served this turn.
    g_wakePending.store(false);
}

void WakeWindowThread() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || g_wakePending.exchange(true)) {
        return;
    }
    if (const int wake = WakeDescriptor(); wake >= 0) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = ::write(wake, &one, sizeof one);
    }
    // SDL's wait needs an event; a wait of another kind, or none yet, takes the flag set above.
    const Uint32 type = g_wakeEventType.load();
    if (g_sdlWaits.load() && type != 0) {
        SDL_Event event{};
        event.type = type;
        SDL_PushEvent(&event);
    }
}

std::uint64_t WindowContentEpoch() { return g_contentEpoch.load(); }

void SetLongestWindowThreadWait(int milliseconds) { g_longestWait.store(std::max(milliseconds, 0)); }

std::uint64_t WindowThreadWaitsRunOut() { return g_waitsRunOut; }

std::uint64_t DispatchedEventCount() { return g_dispatched; }

void SetAppWindowId(std::uint32_t id) {
    g_appWindowId.store(id);
    g_readPointer = true; // a new window: where the pointer is has not been read for it
}

std::uint32_t AppWindowId() { return g_appWindowId.load(); }

void ReadPointerAtNextTurn() { g_readPointer = true; }

void ReadPointerIfOutside() {
    SDL_Window* w = SDL_GetWindowFromID(g_appWindowId.load());
    if (w == nullptr || SDL_GetMouseFocus() != w) {
        RecordPointerFromScreen(w);
    }
}

void SetWindowProcedure(WindowProcedure procedure) { g_procedure.store(procedure); }

void PostQuitEvent() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || g_quitEventType.load() == 0) {
        return;
    }
    SDL_Event event{};
    event.type = g_quitEventType.load();
    SDL_PushEvent(&event);
}

PumpResult PumpOneEvent() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        return PumpResult::Empty;
    }
    SDL_Event event;
    if (SDL_PollEvent(&event) == 0) {
        return PumpResult::Empty;
    }
    ++g_dispatched;
    if (event.type != 0 && event.type == g_quitEventType.load()) {
        return PumpResult::Quit;
    }
    if (event.type != 0 && event.type == g_wakeEventType.load()) {
        // Whatever was handed over is served after the events of this turn.
        g_wakePending.store(false);
        return PumpResult::Handled;
    }
    switch (event.type) {
    case SDL_QUIT: {
        WindowEvent e;
        e.type = WindowEvent::Type::Close;
        Dispatch(e);
        break;
    }
    case SDL_WINDOWEVENT: HandleWindowEvent(event.window); break;
    case SDL_KEYDOWN:
        if (IsAppWindow(event.key.windowID)) {
            HandleKey(event.key, true);
        }
        break;
    case SDL_KEYUP:
        if (IsAppWindow(event.key.windowID)) {
            HandleKey(event.key, false);
        }
        break;
    case SDL_TEXTINPUT:
        if (IsAppWindow(event.text.windowID)) {
            DispatchText(event.text.text);
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (IsAppWindow(event.button.windowID)) {
            HandleButton(event.button, true);
        }
        break;
    case SDL_MOUSEBUTTONUP: HandleButton(event.button, false); break;
    case SDL_MOUSEWHEEL:
        if (IsAppWindow(event.wheel.windowID)) {
            HandleWheel(event.wheel);
        }
        break;
    case SDL_MOUSEMOTION:
        RecordWindowPoint(event.motion.windowID, event.motion.x, event.motion.y, NextEventIsMotion());
        break;
    case SDL_DROPFILE:
        if (event.drop.file != nullptr) {
            WindowEvent e;
            e.type = WindowEvent::Type::DropFile;
            e.path = event.drop.file;
            SDL_free(event.drop.file);
            Dispatch(e);
        }
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: HandleFinger(event.tfinger); break;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_JOYDEVICEADDED:
    case SDL_JOYDEVICEREMOVED: {
        WindowEvent e;
        e.type = WindowEvent::Type::DeviceChange;
        Dispatch(e);
        break;
    }
    default: break;
    }
    return PumpResult::Handled;
}

void PlacePointerFromScreen() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        return;
    }
    int x = 0, y = 0;
    ClientPointFromScreen(SDL_GetWindowFromID(g_appWindowId.load()), x, y);
    PlacePointer(x, y);
}

void SamplePointer() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        return;
    }
    SDL_Window* w = SDL_GetWindowFromID(g_appWindowId.load());
    const bool outside = w == nullptr || SDL_GetMouseFocus() != w;
    // Taken before the place is read: the place read is then at least as new as the motion.
    const bool moved = TakePointerMotion();
    const bool read = outside && (moved || g_readPointer || !g_pointerWatched || !g_pointerOutside);
    g_pointerOutside = outside;
    if (read) {
        // Outside the window no motion events come; its place on the screen is the position.
        RecordPointerFromScreen(w);
        g_readPointer = false;
    }
    PublishAppWindowGeometry();
    ServeTestSync();
}

} // namespace orb::platform
