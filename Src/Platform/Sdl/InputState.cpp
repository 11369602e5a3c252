// The key-state table and the pointer record, written by the window thread from the events in
// their order and read together by the one reader that takes the input snapshots.
//
// Three rules keep a snapshot consistent however the events and the snapshots interleave:
// - A key (or mouse button) pressed and released between two snapshots reads as down once.
// - A keyboard key held when another key or button goes down reads as down in the snapshot
//   that takes the new one, even when it is let go before that snapshot: a combination typed
//   faster than the frames (Ctrl down before a snapshot; S down, S up and Ctrl up before the
//   next) reads whole.
// - While a mouse button released since the last snapshot still reads as down that way, the
//   pointer position the snapshot takes is where the button was released; motion after the
//   release is held back until the snapshot has been taken. A click therefore paints where it
//   was made, and nothing is painted after a release.

#include "Platform/Sdl/KeyMapping.hpp"
#include "Platform/Sdl/SdlState.hpp"
#include "Platform/WindowSystem.hpp"

#include <array>
#include <mutex>

namespace orb::platform {

namespace {

constexpr std::uint8_t Down = 0x80; // the one form of a key that is down

bool IsMouseButton(std::uint8_t code) {
    return code == 0x01 || code == 0x02 || code == 0x04 || code == 0x05 || code == 0x06;
}

std::mutex g_mutex; // every write and every read
std::array<std::uint8_t, 256> g_keys{};
// Set when a key goes down, taken by the next snapshot.
std::array<std::uint8_t, 256> g_pressedSinceRead{};

// The position the next snapshot takes.
PointerState g_published;
// While `g_holding`, motion goes to `g_latest` instead, until the next snapshot.
bool g_holding = false;
PointerState g_latest;
// A run of motion events that came one after the other counts as one move (as mouse moves are
// merged where the engine comes from): the previous point is where the pointer was before the
// run.
bool g_runShifted = false;

PointerState& MovingRecord() { return g_holding ? g_latest : g_published; }

// The record with the client area's place on the screen, as published with the window.
PointerState WithClientOrigin(PointerState pointer) {
    const WindowGeometry window = PublishedAppWindowGeometry();
    pointer.originX = window.clientX;
    pointer.originY = window.clientY;
    return pointer;
}

void EndHold() {
    if (g_holding) {
        g_published = g_latest;
        g_holding = false;
    }
}

} // namespace

void SetKeyState(std::uint8_t virtualKey, bool down) {
    std::lock_guard lock(g_mutex);
    if (down) {
        g_pressedSinceRead[virtualKey] = Down;
        for (std::size_t held = 0; held < g_keys.size(); ++held) {
            if (g_keys[held] != 0 && !IsMouseButton(static_cast<std::uint8_t>(held))) {
                g_pressedSinceRead[held] = Down;
            }
        }
    } else if (IsMouseButton(virtualKey) && g_pressedSinceRead[virtualKey] != 0 && !g_holding) {
        g_latest = g_published;
        g_holding = true;
    }
    g_keys[virtualKey] = down ? Down : 0;
}

void ReadInputSnapshot(std::uint8_t keys[256], PointerState& pointer) {
    std::lock_guard lock(g_mutex);
    for (std::size_t i = 0; i < g_keys.size(); ++i) {
        keys[i] = g_keys[i] | g_pressedSinceRead[i];
    }
    g_pressedSinceRead.fill(0);
    // Either side of a modifier makes its generic code read down.
    for (std::uint8_t sided = 0xA0; sided <= 0xA5; ++sided) {
        keys[GenericKeyCode(sided)] |= keys[sided];
    }
    pointer = WithClientOrigin(g_published);
    EndHold();
}

void ReadKeyboardState(std::uint8_t out[256]) {
    PointerState ignored;
    ReadInputSnapshot(out, ignored);
}

void ClearKeyboardState() {
    std::lock_guard lock(g_mutex);
    g_keys.fill(0);
    g_pressedSinceRead.fill(0);
    EndHold();
}

PointerState ReadPointerState() {
    std::lock_guard lock(g_mutex);
    return WithClientOrigin(g_published);
}

void RecordPointerMotion(std::int32_t clientX, std::int32_t clientY, bool moreMotionFollows) {
    std::lock_guard lock(g_mutex);
    PointerState& p = MovingRecord();
    if (clientX != p.clientX || clientY != p.clientY) {
        if (!g_runShifted) {
            p.hasPrevious = true;
            p.previousX = p.clientX;
            p.previousY = p.clientY;
            g_runShifted = true;
        }
        p.clientX = clientX;
        p.clientY = clientY;
    }
    if (!moreMotionFollows) {
        g_runShifted = false;
    }
}

void PlacePointer(std::int32_t clientX, std::int32_t clientY) {
    std::lock_guard lock(g_mutex);
    PointerState& p = MovingRecord();
    p.clientX = clientX;
    p.clientY = clientY;
    p.hasPrevious = false;
    p.previousX = clientX;
    p.previousY = clientY;
    g_runShifted = false;
}

} // namespace orb::platform
