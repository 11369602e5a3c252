#pragma once

#include <cstdint>

namespace orb {

// Integer and real points and rectangles in client-area pixels, y downwards.
struct Point {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Vec2 {
    double x = 0.0;
    double y = 0.0;
    friend bool operator==(const Vec2&, const Vec2&) = default;
};

struct Rect {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t w = 0;
    std::int32_t h = 0;
    friend bool operator==(const Rect&, const Rect&) = default;

    // Mouse tests (defined by the input module).
    bool mouseOver() const;
    bool leftClicked() const;
    bool leftPressed() const;
    bool leftReleased() const;
};

struct RectF {
    double x = 0.0;
    double y = 0.0;
    double w = 0.0;
    double h = 0.0;
    friend bool operator==(const RectF&, const RectF&) = default;

    bool mouseOver() const;
    bool leftClicked() const;
    bool leftPressed() const;
    bool leftReleased() const;
};

} // namespace orb
