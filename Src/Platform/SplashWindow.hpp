#pragma once

#include <cstdint>

namespace orb::platform {

// The splash window: borderless, always on top, out of the task list, showing a picture whose
// pixels are stored as blue, green, red, alpha with premultiplied colours. The window is shaped
// to the pixels at least half opaque, which show their own colours. Window thread only.

// Creates and shows the window with its top-left corner at (x, y); null on failure, and where
// the display cannot shape windows.
void* CreateSplashWindow(const std::uint8_t* premultipliedBgra, std::int32_t width, std::int32_t height,
                         std::int32_t x, std::int32_t y);
// Places the window with its top-left corner at (x, y) (again while the desktop has not put it
// there, as happens to a window placed before it was mapped), applies the constant opacity
// (0..255, where the desktop supports window opacity) and redraws the picture.
void PresentSplashWindow(void* splash, std::int32_t x, std::int32_t y, std::uint8_t opacity);
void DestroySplashWindow(void* splash);

// Handles at most one waiting SDL event (splash events are dropped, the application window's
// go to its window procedure). Returns false when nothing was waiting.
bool PumpOneSplashEvent();

} // namespace orb::platform
