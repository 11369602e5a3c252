#include "Graphics/PointSprites.hpp"

#include <cmath>
#include <cstdlib>

namespace orb {
namespace {

bool Whole(double value) { return std::isfinite(value) && std::floor(value) == value; }

// Texture coordinates times a texture's size land on texel corners within this much: float
// coordinates of large textures are not exact, and a pixel centre stays far from a texel edge.
constexpr double TexelCornerTolerance = 1.0 / 1024.0;

// The texel corner `coordinate` × `texels` lands on, or NAN when it is not near one.
double TexelCorner(float coordinate, std::int32_t texels) {
    const double place = static_cast<double>(coordinate) * texels;
    const double corner = std::round(place);
    return std::abs(place - corner) <= TexelCornerTolerance ? corner : NAN;
}

// Whether `side` pixels show a whole number of pixels for each of the texels between the two
// coordinates along one axis.
bool AxisFits(float from, float to, std::int32_t texels, float side) {
    if (texels <= 0) {
        return false;
    }
    const double span = std::abs(TexelCorner(to, texels) - TexelCorner(from, texels));
    return span >= 1.0 && Whole(side / span);
}

} // namespace

float PointSide(const FloatRect& rect, const PointPlacement& placement) {
    const Transform2D& t = placement.transform;
    if (placement.maxSide < 1.0f || !placement.pixelPerUnit || t.scaleX != 1.0 || t.scaleY != 1.0 ||
        !Whole(t.translateX) || !Whole(t.translateY)) {
        return 0.0f;
    }
    const float side = rect.right - rect.left;
    if (rect.bottom - rect.top != side || !Whole(side) || side < 1.0f || side > placement.maxSide) {
        return 0.0f;
    }
    const double left = rect.left + t.translateX;
    const double top = rect.top + t.translateY;
    if (!Whole(left) || !Whole(top) || left < 0.0 || top < 0.0 || left + side > placement.target.width ||
        top + side > placement.target.height) {
        return 0.0f;
    }
    return side;
}

bool TexelsFitSquare(const FloatRect& uv, const Size& size, float side) {
    return AxisFits(uv.left, uv.right, size.width, side) && AxisFits(uv.top, uv.bottom, size.height, side);
}

void WritePointSprite(Vertex2D* out, const FloatRect& rect, const FloatRect& uv, Color color) {
    const float half = (rect.right - rect.left) / 2.0f;
    out[0] = Vertex2D{rect.left + half, rect.top + half, uv.left, uv.top, color};
    out[1] = Vertex2D{uv.right, uv.bottom, rect.right - rect.left, 0.0f, Color(0, 0, 0, 0)};
}

} // namespace orb
