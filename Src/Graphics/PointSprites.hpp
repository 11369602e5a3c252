#pragma once

// Which textured rectangles of the 2D batch go out as points (one vertex and one primitive a
// sprite instead of four vertices and two triangles), and how such a point is laid out in the
// batch's vertices. A point covers the same pixels (or samples) and reads the same texels as the
// two triangles: its square has whole pixels for sides and corners, so no pixel centre or sample
// lies on an edge, and every pixel centre reads the middle of one texel, so no texel boundary is
// met where the two ways could round differently. Anything else stays two triangles.

#include <cstdint>

#include "Graphics/IOrbelSprite.hpp"

namespace orb {

// Two of the batch's vertex records a point: the centre in pixels, the top-left texture
// coordinates and the colour; then the bottom-right texture coordinates (x, y) and the side in
// pixels (u).
constexpr std::uint32_t PointSpriteVertices = 2;

// What is known about the target where the rectangle is recorded.
struct PointPlacement {
    float maxSide = 0.0f; // the device's largest point, in pixels (0: no points)
    Transform2D transform;
    Size target; // in window units
    bool pixelPerUnit = true; // the target has a pixel for every unit
};

// The side in pixels when `rect` becomes, through the transform, a square of whole pixels at a
// whole pixel, wholly inside the target (a point whose centre leaves the target is not drawn at
// all) and no larger than the device's largest point; 0 otherwise.
float PointSide(const FloatRect& rect, const PointPlacement& placement);

// Whether the area `uv` of a texture of `size` texels, drawn over a square of `side` pixels,
// gives every pixel centre the middle of a texel: its corners on texel corners and each axis a
// whole number of pixels per texel, flipped or not.
bool TexelsFitSquare(const FloatRect& uv, const Size& size, float side);

// Writes the PointSpriteVertices records of the square `rect`.
void WritePointSprite(Vertex2D* out, const FloatRect& rect, const FloatRect& uv, Color color);

// A Points command's argument: the run's first vertex record in its batch and its point count.
constexpr std::uint32_t PointRun(std::uint32_t firstVertex, std::uint32_t count) {
    return (firstVertex << 16) | count;
}
constexpr std::uint32_t PointRunFirstVertex(std::uint32_t argument) { return argument >> 16; }
constexpr std::uint32_t PointRunCount(std::uint32_t argument) { return argument & 0xFFFFu; }

} // namespace orb
