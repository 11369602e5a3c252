#pragma once

// The changes the tools make to a picture; each says which pixels it may have changed, so that
// only those go to the GPU.

#include "Orbel/Image.hpp"
#include "Orbel/Types.hpp"

#include <cstdint>
#include <optional>

namespace tessel {

// What the eraser paints.
inline constexpr orb::Color Transparent{0, 0, 0, 0};

// The smallest rectangle holding both (an empty one, w or h 0, holds nothing).
orb::Rect Union(const orb::Rect& a, const orb::Rect& b);

// Paints the segment as the pen does (round, `size` wide, the colour's four bytes replacing the
// pixels; Line::paint). Returns a rectangle, inside the picture, that holds every pixel it changed.
orb::Rect PaintSegment(orb::Image& picture, const orb::Vec2& from, const orb::Vec2& to, std::int32_t size,
                       orb::Color colour);

// Replaces the 4-connected region of pixels of exactly the colour (alpha included) of the pixel
// at `at` with `colour`. Returns the rectangle around the changed pixels (empty when `at` is
// outside the picture or already has that colour).
orb::Rect FloodFill(orb::Image& picture, const orb::Point& at, orb::Color colour);

// The pixel's colour, nothing outside the picture.
std::optional<orb::Color> ColourAt(const orb::Image& picture, const orb::Point& at);

} // namespace tessel
