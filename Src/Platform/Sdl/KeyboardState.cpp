/*
 * Keeps two flags per virtual-key code, held now and pressed since the last full read, in relaxed
 * atomics that order no other data. SetKeyState writes them, IsKeyDown looks at the held flag
 * alone, and ReadKeyboardState consumes the press flags, so a second reader would miss short taps.
 */
#include "Platform/WindowSystem.hpp"

#include <array>
#include <atomic>

namespace orb::platform {

namespace {

std::array<std::atomic<std::uint8_t>, 256> g_keys{};
// Set when a key goes down, taken by the next read: a key pressed and released between two reads
// still reads as down once.
std::array<std::atomic<std::uint8_t>, 256> g_pressedSinceRead{};

bool Down(std::uint8_t code) { return g_keys[code].load(std::memory_order_relaxed) != 0; }

} // namespace

void SetKeyState(std::uint8_t virtualKey, bool down) {
    if (down) {
        g_pressedSinceRead[virtualKey].store(1, std::memory_order_relaxed);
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

void ReadKeyboardState(std::uint8_t out[256]) {
    // Gathered in a first pass because codes 0x10 to 0x12 depend on later entries: a left Shift
    // tap between reads gives 0x80 at both 0x10 and 0xA0, once.
    std::array<bool, 256> down{};
    for (std::size_t i = 0; i < down.size(); ++i) {
        const bool pressedSince = g_pressedSinceRead[i].exchange(0, std::memory_order_relaxed) != 0;
        down[i] = pressedSince || g_keys[i].load(std::memory_order_relaxed) != 0;
    }
    for (std::size_t i = 0; i < down.size(); ++i) {
        bool value = down[i];
        switch (i) {
        case 0x10: value = down[0x10] || down[0xA0] || down[0xA1]; break;
        case 0x11: value = down[0x11] || down[0xA2] || down[0xA3]; break;
        case 0x12: value = down[0x12] || down[0xA4] || down[0xA5]; break;
        default: break;
        }
        out[i] = value ? 0x80 : 0;
    }
}

void ClearKeyboardState() {
    for (std::size_t i = 0; i < g_keys.size(); ++i) {
        g_keys[i].store(0, std::memory_order_relaxed);
        // Dropped too, or a tap made before the clear would still read as down afterwards.
        g_pressedSinceRead[i].store(0, std::memory_order_relaxed);
    }
}

} // namespace orb::platform
