#pragma once

// A GUI without display or fonts: text 8 pixels a character and 16 high, and frames driven from
// a key table and a pointer the test sets.

#include <functional>
#include <string_view>

#include "GUI/GuiContext.hpp"

namespace orb::guitest {

class FixedMetrics final : public gui::TextMetrics {
public:
    double width(std::wstring_view text) override { return 8.0 * static_cast<double>(text.size()); }
    double height() override { return 16.0; }
};

constexpr std::uint8_t kLeft = 0x01;
constexpr std::uint8_t kRight = 0x02;
constexpr std::uint8_t kTab = 0x09;
constexpr std::uint8_t kEnter = 0x0D;
constexpr std::uint8_t kShift = 0x10;
constexpr std::uint8_t kSpace = 0x20;
constexpr std::uint8_t kEnd = 0x23;
constexpr std::uint8_t kHome = 0x24;
constexpr std::uint8_t kArrowLeft = 0x25;
constexpr std::uint8_t kArrowRight = 0x27;

// One program's frames: each call to frame runs the snapshot as it is set now.
struct Frames {
    FixedMetrics metrics;
    gui::GuiContext gui{metrics};
    gui::FrameInput input;

    void frame(const std::function<void()>& body) {
        gui.beginFrame(input);
        body();
        gui.endFrame();
        input.previousKeys = input.keys;
    }
    void press(std::uint8_t key) { input.keys[key] = 0x80; }
    void release(std::uint8_t key) { input.keys[key] = 0; }
    void pointAt(double x, double y) { input.pointer = Vec2{x, y}; }
    void pointAt(const RectF& r) { input.pointer = Vec2{r.x + r.w / 2.0, r.y + r.h / 2.0}; }
};

} // namespace orb::guitest
