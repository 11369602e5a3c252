/*
 * Keeps the fixed table of basic colours and the rule by which a chosen colour enters the caller's
 * custom list, which is held as a newest-first queue of constant length.
 */
#include "Platform/Gtk/ColorPalette.hpp"

#include <algorithm>
#include <cstdint>

namespace orb::platform {

namespace {

// Written as 0xBBGGRR.
constexpr Color Bgr(std::uint32_t value) {
    // The low byte comes first, so Bgr(0x0080FF) gives the components 255, 128, 0, and alpha is
    // 255 throughout.
    return Color{static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
                 static_cast<std::uint8_t>(value >> 16), 255};
}

constexpr Color kBasicColors[] = {
    Bgr(0x8080FF), Bgr(0x80C0FF), Bgr(0x80FFFF), Bgr(0x80FF80), Bgr(0xFFFF80), Bgr(0xFF8080), Bgr(0xFF80C0),
    Bgr(0xFF80FF), Bgr(0x0000FF), Bgr(0x0080FF), Bgr(0x00FFFF), Bgr(0x00FF00), Bgr(0xFFFF00), Bgr(0xFF0000),
    Bgr(0xFF0080), Bgr(0xFF00FF), Bgr(0x000080), Bgr(0x004080), Bgr(0x008080), Bgr(0x008000), Bgr(0x808000),
    Bgr(0x800000), Bgr(0x800040), Bgr(0x800080), Bgr(0x000000), Bgr(0x202020), Bgr(0x404040), Bgr(0x606060),
    Bgr(0x808080), Bgr(0xA0A0A0), Bgr(0xC0C0C0), Bgr(0xFFFFFF),
};

} // namespace

std::span<const Color> BasicColors() { return kBasicColors; }

void KeepCustomColor(CustomColors& custom, Color chosen) {
    if (std::find(std::begin(kBasicColors), std::end(kBasicColors), chosen) != std::end(kBasicColors) ||
        std::find(custom.begin(), custom.end(), chosen) != custom.end()) {
        return;
    }
    // Shifts from the back because the ranges overlap; a forward move would overwrite entries
    // before they were moved. The last entry drops out and the front slot becomes free.
    std::move_backward(custom.begin(), custom.end() - 1, custom.end());
    custom.front() = chosen;
}

} // namespace orb::platform
