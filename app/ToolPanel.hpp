#pragma once

// The tool panel at the window's left edge, drawn with the engine GUI: the tools, the pen's size,
// the zoom, the pen colour with its alpha, the palette and the recent colours. It only reports
// what the user asked for; the editor carries that out through the functions the keys use.

#include "ToolChoice.hpp"
#include "WidgetPlaces.hpp"

#include "Orbel/Image.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace tessel {

// What the editor shows on the panel in this frame.
struct PanelFacts {
    Tool tool = Tool::Pen;
    std::int32_t penSize = 1;
    double zoom = 1.0;
    orb::Color colour{0, 0, 0, 255};
    std::span<const orb::Color> recentColours;
    bool disabled = false; // greyed, taking no input (while another question is open)
};

// What the user asked for on the panel in this frame.
struct PanelRequests {
    std::optional<Tool> tool;
    std::optional<std::int32_t> penSize;
    int zoomIn = 0;
    int zoomOut = 0;
    std::optional<orb::Color> colour; // a swatch clicked or the alpha moved
    bool colourDialog = false;
};

class ToolPanel {
public:
    static constexpr const wchar_t* Id = L"tessel-tools";
    static constexpr orb::Color ColumnColour{38, 40, 44, 255};
    static constexpr orb::Color ColumnEdge{78, 82, 90, 255};

    // Lays the panel out at the window's top-left corner for this frame.
    PanelRequests show(const PanelFacts& facts);
    // The panel's width in client pixels as laid out last (0 before the first time).
    std::int32_t width() const { return m_width; }
    // The column under the panel, from the window's top to `bottom`, so that the panel reads as
    // one strip down the left edge (drawn with the program's drawing, before the GUI's).
    void drawColumn(std::int32_t bottom) const;

private:
    std::int32_t m_width = 0;
    WidgetPlaces m_places;
    // The texts shown for the zoom and the colour, made again only when these change.
    double m_shownZoom = 0.0;
    std::wstring m_zoomText;
    orb::Color m_shownColour{0, 0, 0, 0};
    std::wstring m_colourText;
};

} // namespace tessel
