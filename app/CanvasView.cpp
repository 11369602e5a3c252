#include "CanvasView.hpp"

#include <algorithm>
#include <cmath>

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

void CanvasView::setZoom(double newZoom) {
    zoom = newZoom;
    changeZoom(0, 0);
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

// ⌈numerator ÷ denominator⌉ for a positive denominator.
std::int64_t CeilDiv(std::int64_t numerator, std::int64_t denominator) {
    const std::int64_t quotient = numerator / denominator;
    return numerator % denominator > 0 ? quotient + 1 : quotient;
}

// The first offset into the drawn picture whose client pixel shows picture pixel `index` or a
// later one: the smallest o with PixelAt(o) ≥ index, that is (4o + 1) × pixels ≥ 4 × shown × index.
std::int32_t FirstOffsetOf(std::int32_t index, std::int32_t pixels, std::int32_t shown) {
    return static_cast<std::int32_t>(
        CeilDiv(std::int64_t{4} * shown * index - pixels, std::int64_t{4} * pixels));
}

// The left (top) edge of the drawn picture that keeps the picture pixel `index` under client
// position `client` when `shown` client pixels show `pixels` picture pixels: near the edge that
// keeps the point under the cursor in proportion (`proportional`), moved by whole pixels until
// the pixel under the cursor is `index`, or as near as this zoom can show it.
std::int32_t EdgeKeeping(std::int32_t client, std::int32_t index, std::int32_t pixels, std::int32_t shown,
                         std::int32_t proportional) {
    std::int32_t edge = proportional;
    for (int step = 0; step < 8 && PixelAt(client - edge, pixels, shown) > index; ++step) {
        ++edge;
    }
    for (int step = 0; step < 8 && PixelAt(client - edge, pixels, shown) < index; ++step) {
        --edge;
    }
    return edge;
}

} // namespace

void CanvasView::zoomAround(const orb::Point& client, int stepsIn, int stepsOut) {
    const orb::Rect before = canvasRect();
    const std::int32_t underX = PixelAt(client.x - before.x, canvasWidth, before.w);
    const std::int32_t underY = PixelAt(client.y - before.y, canvasHeight, before.h);
    changeZoom(stepsIn, stepsOut);
    // The middle of the cursor's client pixel keeps its place on the picture in proportion.
    const auto proportional = [](std::int32_t at, std::int32_t oldEdge, std::int32_t oldShown, std::int32_t newShown) {
        const double middle = at + 0.5;
        return static_cast<std::int32_t>(std::floor(middle - (middle - oldEdge) * newShown / oldShown + 0.5));
    };
    const std::int32_t left = EdgeKeeping(client.x, underX, canvasWidth, displayedWidth,
                                          proportional(client.x, before.x, before.w, displayedWidth));
    const std::int32_t top = EdgeKeeping(client.y, underY, canvasHeight, displayedHeight,
                                         proportional(client.y, before.y, before.h, displayedHeight));
    centre = {left + displayedWidth / 2, top + displayedHeight / 2};
}

std::int32_t CanvasView::clientColumn(std::int32_t x) const {
    const orb::Rect rect = canvasRect();
    return rect.x + FirstOffsetOf(x, canvasWidth, rect.w);
}

std::int32_t CanvasView::clientRow(std::int32_t y) const {
    const orb::Rect rect = canvasRect();
    return rect.y + FirstOffsetOf(y, canvasHeight, rect.h);
}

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

ViewArea ViewAreaOf(std::int32_t clientWidth, std::int32_t clientHeight, std::int32_t leftMargin,
                    std::int32_t stripHeight) {
    ViewArea area;
    area.width = std::max(0, clientWidth - leftMargin);
    area.height = std::max(0, clientHeight - 2 * stripHeight);
    area.centre = {leftMargin + area.width / 2, clientHeight / 2};
    return area;
}

double FitZoom(std::int32_t pictureWidth, std::int32_t pictureHeight, std::int32_t areaWidth, std::int32_t areaHeight) {
    if (pictureWidth <= 0 || pictureHeight <= 0) {
        return CanvasView::MinZoom;
    }
    // Steps of 0.5: the largest whole k with side × k ÷ 2 ≤ area on both axes.
    const auto steps = [](std::int32_t side, std::int32_t area) {
        return std::int64_t{2} * std::max(0, area) / side;
    };
    const std::int64_t k = std::min(steps(pictureWidth, areaWidth), steps(pictureHeight, areaHeight));
    return std::clamp(static_cast<double>(k) * CanvasView::ZoomStep, CanvasView::MinZoom, CanvasView::MaxZoom);
}

bool Contains(const orb::Rect& rect, const orb::Point& p) {
    return p.x >= rect.x && p.x < rect.x + rect.w && p.y >= rect.y && p.y < rect.y + rect.h;
}

} // namespace tessel
