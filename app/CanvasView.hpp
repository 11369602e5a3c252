#pragma once

#include "Orbel/Types.hpp"

#include <cstdint>

namespace tessel {

// Zoom, pen size and where the canvas sits in the window.
struct CanvasView {
    // A new picture's size.
    static constexpr std::int32_t CanvasSize = 128;
    static constexpr double MinZoom = 0.5;
    static constexpr double MaxZoom = 20.0;
    static constexpr double ZoomStep = 0.5;
    static constexpr std::int32_t MinPen = 1;
    static constexpr std::int32_t MaxPen = 100;

    double zoom = 1.0;
    std::int32_t canvasWidth = CanvasSize;
    std::int32_t canvasHeight = CanvasSize;
    std::int32_t displayedWidth = CanvasSize;
    std::int32_t displayedHeight = CanvasSize;
    orb::Point centre;
    std::int32_t penSize = 1;

    // Zoom in/out by whole steps (both in one frame cancel out), clamped, then the displayed
    // size follows (truncated toward zero, at least one pixel).
    void changeZoom(int stepsIn, int stepsOut);
    // A canvas of another size (an opened picture): the displayed size follows at the same zoom.
    void setCanvasSize(std::int32_t width, std::int32_t height);
    // Pen size by whole steps, clamped to 1..100.
    void changePen(int smaller, int larger);

    // The canvas rectangle in client pixels, centred on the view centre: the picture is drawn
    // over exactly these pixels (see pictureOnScreen).
    orb::Rect canvasRect() const;
    // The canvas pixel a client pixel shows (whole numbers; outside the canvas rectangle, the
    // pixel it would show if the picture went on).
    orb::Vec2 toCanvas(const orb::Point& client) const;

    // Where the picture is drawn: the client rectangle it covers (the canvas rectangle, whole
    // pixels, so that no edge cuts a pixel) and the texture coordinates spread over it, from its
    // left and top edges to its right and bottom edges. Drawn with point sampling, every client
    // pixel shows the canvas pixel toCanvas gives for it.
    struct PictureOnScreen {
        orb::RectF rect;
        float uLeft = 0.0f;
        float vTop = 0.0f;
        float uRight = 1.0f;
        float vBottom = 1.0f;
    };
    PictureOnScreen pictureOnScreen() const;
};

// Half of the client size, each half an integer division.
orb::Point WindowCentre(std::int32_t clientWidth, std::int32_t clientHeight);

// x ≥ left, x < left + width, y ≥ top, y < top + height.
bool Contains(const orb::Rect& rect, const orb::Point& p);

} // namespace tessel
