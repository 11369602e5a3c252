#pragma once

// The status line at the bottom of the window: a dark strip with light text, laid out again only
// when its text changes.

#include "ToolChoice.hpp"

#include "Orbel/Font.hpp"
#include "Orbel/Image.hpp"
#include "Orbel/Texture.hpp"
#include "Orbel/Types.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace tessel {

// What the status line tells.
struct StatusFacts {
    std::optional<orb::Point> pixel; // the picture pixel under the cursor, if any
    orb::Color colour{0, 0, 0, 0}; // its colour
    std::int32_t width = 0;
    std::int32_t height = 0;
    double zoom = 1.0;
    std::int32_t penSize = 1;
    Tool tool = Tool::Pen;
    std::wstring fileName; // empty for a new picture
    bool changed = false;
    friend bool operator==(const StatusFacts&, const StatusFacts&) = default;
};

// "(12, 34) #FF8000FF  128 × 128  倍率 2.5  太さ 3  ペン  *picture.png"; without a pixel
// under the cursor the first two fields are left out.
std::wstring StatusText(const StatusFacts& facts);
// The zoom as the status line and the tool panel show it: "3", "2.5".
std::wstring ZoomText(double zoom);

class StatusLine {
public:
    static constexpr std::int32_t Height = 20;
    static constexpr orb::Color Background{40, 40, 40, 255};
    static constexpr orb::Color TextColour{230, 230, 230, 255};

    // Needs the running engine (a font and a texture).
    StatusLine();

    // Shows the text along the bottom of a client area of this size; false when the text is
    // the one shown already and the strip had this width (nothing laid out).
    bool show(const std::wstring& text, std::int32_t clientWidth, std::int32_t clientHeight);
    // Draws the strip (call after show, every frame).
    void draw() const;
    const std::wstring& text() const { return m_text; }

private:
    orb::Font m_font;
    orb::Image m_strip;
    orb::DynamicTexture m_texture;
    std::wstring m_text;
    std::int32_t m_top = 0;
};

} // namespace tessel
