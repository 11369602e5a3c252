#include "CanvasView.hpp"

#include <algorithm>

namespace tessel {

void CanvasView::changeZoom(int stepsIn, int stepsOut) {
    zoom += ZoomStep * stepsIn;
    zoom -= ZoomStep * stepsOut;
    zoom = std::clamp(zoom, MinZoom, MaxZoom);
    displayedWidth = std::max(1, static_cast<std::int32_t>(canvasWidth * zoom));
    displayedHeight = std::max(1, static_cast<std::int32_t>(canvasHeight * zoom));
}

void CanvasView::setCanvasSize(std::int32_t width, std::int32_t height) {
    canvasWidth = width;
    canvasHeight = height;
    changeZoom(0, 0);
}

void CanvasView::changePen(int smaller, int larger) {
    penSize = std::clamp(penSize - smaller + larger, MinPen, MaxPen);
}

orb::Rect CanvasView::canvasRect() const {
    const std::int32_t halfWidth = displayedWidth / 2;
    const std::int32_t halfHeight = displayedHeight / 2;
    return {centre.x - halfWidth, centre.y - halfHeight, displayedWidth, displayedHeight};
}

namespace {

// The picture pixel shown at `offset` whole client pixels from the start of the drawn picture:
// the one under the point a quarter of a pixel into it, floor((offset + 1/4) × pixels ÷ shown)
// in exact arithmetic. A quarter rather than the middle: at zooms of x.5 the middle of a client
// pixel can fall exactly between two picture pixels, where the GPU's rounding would decide.
std::int32_t PixelAt(std::int32_t offset, std::int32_t pixels, std::int32_t shown) {
    const std::int64_t numerator = (std::int64_t{4} * offset + 1) * pixels;
    const std::int64_t denominator = std::int64_t{4} * shown;
    const std::int64_t quotient = numerator / denominator;
    return static_cast<std::int32_t>(numerator % denominator < 0 ? quotient - 1 : quotient);
}

// The texture coordinate at the start of the drawn picture, so that the middle of each client
// pixel samples the point a quarter of a pixel into it (see PixelAt).
float QuarterPixelBack(std::int32_t shown) { return static_cast<float>(-0.25 / shown); }

} // namespace

orb::Vec2 CanvasView::toCanvas(const orb::Point& client) const {
    const orb::Rect rect = canvasRect();
    return {static_cast<double>(PixelAt(client.x - rect.x, canvasWidth, rect.w)),
            static_cast<double>(PixelAt(client.y - rect.y, canvasHeight, rect.h))};
}

CanvasView::PictureOnScreen CanvasView::pictureOnScreen() const {
    const orb::Rect rect = canvasRect();
    PictureOnScreen shown;
    shown.rect = {static_cast<double>(rect.x), static_cast<double>(rect.y), static_cast<double>(rect.w),
                  static_cast<double>(rect.h)};
    shown.uLeft = QuarterPixelBack(rect.w);
    shown.vTop = QuarterPixelBack(rect.h);
    shown.uRight = 1.0f + shown.uLeft;
    shown.vBottom = 1.0f + shown.vTop;
    return shown;
}

orb::Point WindowCentre(std::int32_t clientWidth, std::int32_t clientHeight) {
    return {clientWidth / 2, clientHeight / 2};
}

bool Contains(const orb::Rect& rect, const orb::Point& p) {
    return p.x >= rect.x && p.x < rect.x + rect.w && p.y >= rect.y && p.y < rect.y + rect.h;
}

} // namespace tessel
