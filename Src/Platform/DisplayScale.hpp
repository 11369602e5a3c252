#pragma once

// The display's content scale: how many window units a point of on-screen furniture (panels,
// widgets, text) should take on the display the application window is on.

#include <algorithm>
#include <cmath>

namespace orb::platform {

// The scale for the application window's display (its first display before there is a window):
// on X11 its dots per inch (the desktop's Xft.dpi where set) over 96, in quarter steps, 1 to 4; 1
// where the window system scales windows itself (Wayland: window units are already scaled) or
// does not tell. Window thread.
double DisplayContentScale();

// Dots per inch to a scale: dpi / 96 to the nearest quarter, 1 to 4 (1 for an unknown dpi).
inline double ContentScaleFromDpi(double dpi) {
    if (!std::isfinite(dpi) || dpi <= 0.0) {
        return 1.0;
    }
    return std::clamp(std::round(dpi / 96.0 * 4.0) / 4.0, 1.0, 4.0);
}

} // namespace orb::platform
