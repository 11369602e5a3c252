// The key-state table and the pointer record, written by the window thread from the events in
// their order and read together by the one reader that takes the input snapshots.
//
// Two rules keep a snapshot consistent however the events and the snapshots interleave:
// - A key (or mouse button) pressed and released between two snapshots reads as down once.
// - While a mouse button released since the last snapshot still reads as down that way, the
//   pointer position the snapshot takes is where the button was released; motion after the
//   release is held back until the snapshot has been taken. A click therefore paints where it
//   was made, and nothing is painted after a release.

#include "Platform/Sdl/SdlState.hpp"
#include "Platform/WindowSystem.hpp"

#include <array>
#include <atomic>
#include <mutex>

namespace orb::platform {

namespace {

bool IsMouseButton(std::uint8_t code) {
    return code == 0x01 || code == 0x02 || code == 0x04 || code == 0x05 || code == 0x06;
}

std::mutex g_mutex; // every write, and the snapshot read; IsKeyDown reads g_keys alone
std::array<std::atomic<std::uint8_t>, 256> g_keys{};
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

bool Down(std::uint8_t code) { return g_keys[code].load(std::memory_order_relaxed) != 0; }

PointerState& MovingRecord() { return g_holding ? g_latest : g_published; }

void EndHold() {
    if (g_holding) {
        g_published.screenX = g_latest.screenX;
        g_published.screenY = g_latest.screenY;
        g_published.hasPrevious = g_latest.hasPrevious;
        g_published.previousX = g_latest.previousX;
        g_published.previousY = g_latest.previousY;
        g_holding = false;
    }
}

} // namespace

void SetKeyState(std::uint8_t virtualKey, bool down) {
    std::lock_guard lock(g_mutex);
    if (down) {
        g_pressedSinceRead[virtualKey] = 1;
    } else if (IsMouseButton(virtualKey) && g_pressedSinceRead[virtualKey] != 0 && !g_holding) {
        g_latest = g_published;
        g_holding = true;
    }
    g_keys[virtualKey].store(down ? 1 : 0, std::memory_order_relaxed);
}

bool IsKeyDown(std::uint8_t virtualKey) {
    switch (virtualKey) {
    case 0x10: return Down(0x10) || Down(0xA0) || Down(0xA1);
    case 0x11: return Down(0x11) || Down(0xA2) || Down(0xA3);
    case 0x12: return Down(0x12) || Down(0xA4) || Down(0xA5);
    default: return Down(virtualKey);
    }
}

void ReadInputSnapshot(std::uint8_t keys[256], PointerState& pointer) {
    std::lock_guard lock(g_mutex);
    std::array<bool, 256> down{};
    for (std::size_t i = 0; i < down.size(); ++i) {
        down[i] = g_pressedSinceRead[i] != 0 || g_keys[i].load(std::memory_order_relaxed) != 0;
        g_pressedSinceRead[i] = 0;
    }
    for (std::size_t i = 0; i < down.size(); ++i) {
        bool value = down[i];
        switch (i) {
        case 0x10: value = down[0x10] || down[0xA0] || down[0xA1]; break;
        case 0x11: value = down[0x11] || down[0xA2] || down[0xA3]; break;
        case 0x12: value = down[0x12] || down[0xA4] || down[0xA5]; break;
        default: break;
        }
        keys[i] = value ? 0x80 : 0;
    }
    pointer = g_published;
    EndHold();
}

void ReadKeyboardState(std::uint8_t out[256]) {
    PointerState ignored;
    ReadInputSnapshot(out, ignored);
}

void ClearKeyboardState() {
    std::lock_guard lock(g_mutex);
    for (std::size_t i = 0; i < g_keys.size(); ++i) {
        g_keys[i].store(0, std::memory_order_relaxed);
        g_pressedSinceRead[i] = 0;
    }
    EndHold();
}

PointerState ReadPointerState() {
    std::lock_guard lock(g_mutex);
    return g_published;
}

void RecordPointerMotion(std::int32_t screenX, std::int32_t screenY, bool moreMotionFollows) {
    std::lock_guard lock(g_mutex);
    PointerState& p = MovingRecord();
    if (screenX != p.screenX || screenY != p.screenY) {
        if (!g_runShifted) {
            p.hasPrevious = true;
            p.previousX = p.screenX;
            p.previousY = p.screenY;
            g_runShifted = true;
        }
        p.screenX = screenX;
        p.screenY = screenY;
    }
    if (!moreMotionFollows) {
        g_runShifted = false;
    }
}

void RecordClientOrigin(std::int32_t x, std::int32_t y) {
    std::lock_guard lock(g_mutex);
    g_published.clientOriginX = g_latest.clientOriginX = x;
    g_published.clientOriginY = g_latest.clientOriginY = y;
}

} // namespace orb::platform
