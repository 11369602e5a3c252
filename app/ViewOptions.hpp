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
    // The client pixels the panel takes at the left edge (none until there is a panel to show).
    std::int32_t leftMargin() const { return 0; }

private:
    bool m_grid = false;
    bool m_panel = true;
};

} // namespace tessel
