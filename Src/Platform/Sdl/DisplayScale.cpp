/*
 * Finds the content scale from the DPI of the window's display, or of display 0 without a window;
 * without the x11 video driver or a DPI reading it is 1.0.
 */
#include "Platform/DisplayScale.hpp"

#include <cstring>

#include <SDL.h>

#include "Platform/Sdl/SdlState.hpp"

namespace orb::platform {

double DisplayContentScale() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || std::strcmp(driver, "x11") != 0) {
        return 1.0;
    }
    int display = 0;
    if (SDL_Window* window = SDL_GetWindowFromID(AppWindowId())) {
        // A failed lookup returns a negative index, which becomes display 0.
        display = std::max(0, SDL_GetWindowDisplayIndex(window));
    }
    float ddpi = 0.0f;
    if (SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) != 0) {
        return 1.0;
    }
    return ContentScaleFromDpi(ddpi);
}

} // namespace orb::platform
