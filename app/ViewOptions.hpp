#pragma once

#include <cstdint>

namespace tessel {

// What is shown around the picture: the pixel grid and the tool panel.
class ViewOptions {
public:
    // The grid between magnified pixels shows from this zoom on, while it is switched on.
    static constexpr double GridFromZoom = 4.0;

    bool gridOn() const { return m_grid; }
    void setGrid(bool on) { m_grid = on; }
    void toggleGrid() { m_grid = !m_grid; }
    bool gridShownAt(double zoom) const { return m_grid && zoom >= GridFromZoom; }

    bool panelShown() const { return m_panel; }
    void setPanelShown(bool shown) { m_panel = shown; }
    void togglePanel() { m_panel = !m_panel; }
    // The panel's width in client pixels as last laid out (kept while it is hidden).
    void setPanelWidth(std::int32_t width) { m_panelWidth = width > 0 ? width : 0; }
    // The client pixels the panel takes at the left edge while it is shown; 0 while hidden.
    std::int32_t leftMargin() const { return m_panel ? m_panelWidth : 0; }

private:
    bool m_grid = false;
    bool m_panel = true;
    std::int32_t m_panelWidth = 0;
};

} // namespace tessel
