#pragma once

// The colours the colour dialog offers: a fixed set of basic colours and the 16 custom
// colours the user builds up during a run (platform colour values 0x00BBGGRR).

#include <array>
#include <cstdint>
#include <span>

namespace orb::platform {

// Eight hues in a light, a full and a dark shade, and a row of greys; eight per row.
std::span<const std::uint32_t> BasicColors();
inline constexpr int kPaletteColumns = 8;

// A confirmed colour that is not one of the basic colours joins the custom colours at the
// front, unless it is there already; the oldest custom colour makes room.
void KeepCustomColor(std::array<std::uint32_t, 16>& custom, std::uint32_t chosen);

} // namespace orb::platform
