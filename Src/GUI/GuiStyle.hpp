#pragma once

#include "Orbel/Image.hpp"

namespace orb::gui {

// Sizes in points (multiplied by the scale to give client pixels) and the colours of the flat look.
struct GuiMetrics {
    double padding = 8.0;       // inside a panel's edge
    double gap = 6.0;           // between widgets on a line
    double lineGap = 6.0;       // between lines
    double rowHeight = 24.0;    // every widget but textures and gaps
    double buttonPadding = 10.0; // left and right of a button's label
    double box = 16.0;          // check box, radio circle
    double labelGap = 6.0;      // between a box or track and its label
    double toggleWidth = 30.0;
    double sliderTrack = 140.0;
    double sliderKnob = 10.0;
    double swatch = 24.0;
    double fontSize = 8.0;      // the font's cell is twice this high
    double consoleMargin = 4.0;
};

struct GuiColors {
    Color panel{38, 40, 44, 240};
    Color panelEdge{78, 82, 90, 255};
    Color text{232, 234, 238, 255};
    Color textDisabled{118, 121, 128, 255};
    Color widget{60, 64, 72, 255};
    Color widgetHover{78, 83, 94, 255};
    Color widgetPressed{40, 92, 170, 255};
    Color widgetDisabled{48, 50, 55, 255};
    Color edge{96, 101, 112, 255};
    Color accent{66, 133, 234, 255};
    Color accentDisabled{70, 80, 98, 255};
    Color mark{255, 255, 255, 255};
    Color focus{250, 196, 64, 255};
    Color selected{255, 255, 255, 255};
    Color rule{88, 92, 100, 255};
    Color shadow{0, 0, 0, 255};
};

} // namespace orb::gui
