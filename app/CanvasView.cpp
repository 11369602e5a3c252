#include "CanvasView.hpp"

#include <algorithm>

namespace tessel {

void CanvasView::changeZoom(int stepsIn, int stepsOut) {
    zoom += ZoomStep * stepsIn;
    zoom -= ZoomStep * stepsOut;
    zoom = std::clamp(zoom, MinZoom, MaxZoom);
    displayedWidth = static_cast<std::int32_t>(canvasWidth * zoom);
    displayedHeight = static_cast<std::int32_t>(canvasHeight * zoom);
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

orb::Vec2 CanvasView::toCanvas(const orb::Point& client) const {
    const orb::Rect rect = canvasRect();
    return {(client.x - rect.x) / zoom, (client.y - rect.y) / zoom};
}

orb::Point WindowCentre(std::int32_t clientWidth, std::int32_t clientHeight) {
    return {clientWidth / 2, clientHeight / 2};
}

bool Contains(const orb::Rect& rect, const orb::Point& p) {
    return p.x >= rect.x && p.x < rect.x + rect.w && p.y >= rect.y && p.y < rect.y + rect.h;
}

} // namespace tessel
