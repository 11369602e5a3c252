#pragma once

#include "Orbel/Types.hpp"

#include <cstdint>

namespace tessel {

// Zoom and where the canvas sits in the window.
struct CanvasView {
    // A new picture's size.
    static constexpr std::int32_t CanvasSize = 128;
    static constexpr double MinZoom = 0.5;
    static constexpr double MaxZoom = 20.0;
    static constexpr double ZoomStep = 0.5;

    double zoom = 1.0;
    std::int32_t canvasWidth = CanvasSize;
    std::int32_t canvasHeight = CanvasSize;
    std::int32_t displayedWidth = CanvasSize;
    std::int32_t displayedHeight = CanvasSize;
    orb::Point centre;

    // Zoom in/out by whole steps (both in one frame cancel out), clamped, then the displayed
    // size follows (truncated toward zero, at least one pixel).
    void changeZoom(int stepsIn, int stepsOut);
    // A canvas of another size (an opened picture): the displayed size follows at the same zoom.
    void setCanvasSize(std::int32_t width, std::int32_t height);
    // A zoom of its own (an opened picture's fit), clamped; the displayed size follows.
    void setZoom(double newZoom);
    // Zoom in/out by whole steps around a client pixel: the picture pixel under it stays under
    // it (where both zooms show every picture pixel; otherwise the nearest one shown).
    void zoomAround(const orb::Point& client, int stepsIn, int stepsOut);

    // The canvas rectangle in client pixels, centred on the view centre: the picture is drawn
    // over exactly these pixels (see pictureOnScreen).
    orb::Rect canvasRect() const;
    // The canvas pixel a client pixel shows (whole numbers; outside the canvas rectangle, the
    // pixel it would show if the picture went on).
    orb::Vec2 toCanvas(const orb::Point& client) const;
    // The first client column (row) that shows picture column `x` (row `y`) or one after it:
    // the left (top) edge of a picture pixel on the screen. Column canvasWidth gives the right
    // edge of the canvas rectangle.
    std::int32_t clientColumn(std::int32_t x) const;
    std::int32_t clientRow(std::int32_t y) const;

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

// Where pictures are shown: the client area right of a left margin (a tool panel's width),
// with a strip of `stripHeight` kept free above and below the picture (the status line's
// height), so that a fitted picture centred vertically never runs under the status line.
struct ViewArea {
    std::int32_t width = 0;
    std::int32_t height = 0;
    orb::Point centre;
};
ViewArea ViewAreaOf(std::int32_t clientWidth, std::int32_t clientHeight, std::int32_t leftMargin,
                    std::int32_t stripHeight);

// The largest zoom in steps of 0.5, from 0.5 to 20, at which a picture of the given size fits
// into the area (0.5 when even that does not fit).
double FitZoom(std::int32_t pictureWidth, std::int32_t pictureHeight, std::int32_t areaWidth, std::int32_t areaHeight);

// x ≥ left, x < left + width, y ≥ top, y < top + height.
bool Contains(const orb::Rect& rect, const orb::Point& p);

} // namespace tessel
