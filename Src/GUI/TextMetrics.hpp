#pragma once

#include <string_view>

namespace orb::gui {

// Text as the GUI's font sets it, in client pixels.
class TextMetrics {
public:
    virtual ~TextMetrics() = default;
    virtual double width(std::wstring_view text) = 0;
    // The height of a line (the font's cell).
    virtual double height() = 0;
};

} // namespace orb::gui
