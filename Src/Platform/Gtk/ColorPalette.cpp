#include "Platform/Gtk/ColorPalette.hpp"

#include <algorithm>

namespace orb::platform {

namespace {

constexpr std::uint32_t kBasicColors[] = {
    0x8080FF, 0x80C0FF, 0x80FFFF, 0x80FF80, 0xFFFF80, 0xFF8080, 0xFF80C0, 0xFF80FF, 0x0000FF, 0x0080FF, 0x00FFFF,
    0x00FF00, 0xFFFF00, 0xFF0000, 0xFF0080, 0xFF00FF, 0x000080, 0x004080, 0x008080, 0x008000, 0x808000, 0x800000,
    0x800040, 0x800080, 0x000000, 0x202020, 0x404040, 0x606060, 0x808080, 0xA0A0A0, 0xC0C0C0, 0xFFFFFF,
};

} // namespace

std::span<const std::uint32_t> BasicColors() { return kBasicColors; }

void KeepCustomColor(std::array<std::uint32_t, 16>& custom, std::uint32_t chosen) {
    if (std::find(std::begin(kBasicColors), std::end(kBasicColors), chosen) != std::end(kBasicColors) ||
        std::find(custom.begin(), custom.end(), chosen) != custom.end()) {
        return;
    }
    std::move_backward(custom.begin(), custom.end() - 1, custom.end());
    custom.front() = chosen;
}

} // namespace orb::platform
