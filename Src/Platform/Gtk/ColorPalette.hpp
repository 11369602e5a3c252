#pragma once

// The colours the colour dialog offers: a fixed set of basic colours and the 16 custom
// colours the user builds up during a run.

#include <span>

#include "Platform/Dialogs.hpp"

namespace orb::platform {

// Eight hues in a light, a full and a dark shade, and a row of greys; eight per row.
std::span<const Color> BasicColors();
inline constexpr int kPaletteColumns = 8;

// A confirmed colour that is not one of the basic colours joins the custom colours at the
// front, unless it is there already; the oldest custom colour makes room.
void KeepCustomColor(CustomColors& custom, Color chosen);

} // namespace orb::platform
