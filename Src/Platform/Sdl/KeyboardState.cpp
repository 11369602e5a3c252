#include "Platform/WindowSystem.hpp"

#include <array>
#include <atomic>

namespace orb::platform {

namespace {

std::array<std::atomic<std::uint8_t>, 256> g_keys{};

bool Down(std::uint8_t code) { return g_keys[code].load(std::memory_order_relaxed) != 0; }

} // namespace

void SetKeyState(std::uint8_t virtualKey, bool down) {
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
    for (int i = 0; i < 256; ++i) {
        out[i] = IsKeyDown(static_cast<std::uint8_t>(i)) ? 0x80 : 0;
    }
}

void ClearKeyboardState() {
    for (auto& key : g_keys) {
        key.store(0, std::memory_order_relaxed);
    }
}

} // namespace orb::platform
