#pragma once

/// \file
/// Points and rectangles in client-area pixels, and the mouse tests of rectangles.

#include <cstdint>

namespace orb {

/// An integer point in client-area pixels, y downwards.
struct Point {
    std::int32_t x = 0; ///< Pixels from the left edge.
    std::int32_t y = 0; ///< Pixels from the top edge.
    /// Equal when both coordinates are.
    friend bool operator==(const Point&, const Point&) = default;
};

/// A real point or vector in client-area pixels, y downwards.
struct Vec2 {
    double x = 0.0; ///< Horizontal, to the right.
    double y = 0.0; ///< Vertical, downwards.
    /// Equal when both coordinates are.
    friend bool operator==(const Vec2&, const Vec2&) = default;
};

/// An integer rectangle: its top-left corner and its size in pixels.
struct Rect {
    std::int32_t x = 0; ///< Left edge.
    std::int32_t y = 0; ///< Top edge.
    std::int32_t w = 0; ///< Width.
    std::int32_t h = 0; ///< Height.
    /// Equal when all four values are.
    friend bool operator==(const Rect&, const Rect&) = default;

    // Mouse tests (defined by the input module).

    /// True when the cursor was inside the rectangle at the latest input snapshot: x <= cursor
    /// x < x + w and y <= cursor y < y + h. The mouse tests are all false when the engine is not
    /// running.
    bool mouseOver() const;
    /// True when the left button went down in this frame with the cursor inside.
    bool leftClicked() const;
    /// True while the left button is held with the cursor inside.
    bool leftPressed() const;
    /// True when the left button went up in this frame with the cursor inside.
    bool leftReleased() const;
};

/// A real rectangle: its top-left corner and its size in pixels.
struct RectF {
    double x = 0.0; ///< Left edge.
    double y = 0.0; ///< Top edge.
    double w = 0.0; ///< Width.
    double h = 0.0; ///< Height.
    /// Equal when all four values are.
    friend bool operator==(const RectF&, const RectF&) = default;

    /// True when the cursor was inside the rectangle at the latest input snapshot (as for Rect).
    bool mouseOver() const;
    /// True when the left button went down in this frame with the cursor inside.
    bool leftClicked() const;
    /// True while the left button is held with the cursor inside.
    bool leftPressed() const;
    /// True when the left button went up in this frame with the cursor inside.
    bool leftReleased() const;
};

} // namespace orb
