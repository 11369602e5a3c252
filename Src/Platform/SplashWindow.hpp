#pragma once

#include <cstdint>

namespace orb::platform {

// The splash window: borderless, always on top, out of the task list, showing a picture whose
// pixels are stored as blue, green, red, alpha with premultiplied colours. Fully transparent
// pixels are cut out of the window where the display supports window shapes; the rest shows
// the premultiplied colours (the picture composed over black). Window thread only.

// Creates and shows the window at the screen's top-left corner; null on failure.
void* CreateSplashWindow(const std::uint8_t* premultipliedBgra, std::int32_t width, std::int32_t height);
// Places the window with its top-left corner at (x, y), applies the constant opacity
// (0..255, where the desktop supports window opacity) and redraws the picture.
void PresentSplashWindow(void* splash, std::int32_t x, std::int32_t y, std::uint8_t opacity);
void DestroySplashWindow(void* splash);

// Handles at most one waiting SDL event (splash events are dropped, the application window's
// go to its window procedure). Returns false when nothing was waiting.
bool PumpOneSplashEvent();

} // namespace orb::platform
