#include "Platform/SplashWindow.hpp"

#include "Platform/WindowSystem.hpp"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xutil.h>
#include <X11/extensions/shape.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace orb::platform {

namespace {

constexpr std::uint8_t ShapeCutoff = 128;

struct Splash {
    SDL_Window* window = nullptr;
    SDL_Surface* picture = nullptr;
    std::vector<std::uint8_t> pixels;
    std::int32_t x = 0;
    std::int32_t y = 0;
};

// A shaped window is either there or not at each pixel: the pixels at least half covered are
// kept, with their own colours rather than the premultiplied ones (which would show the
// picture's soft edges as a dark rim).
void ToBinaryShapeColours(std::vector<std::uint8_t>& bgra) {
    for (std::size_t i = 0; i + 3 < bgra.size(); i += 4) {
        const unsigned alpha = bgra[i + 3];
        for (std::size_t c = 0; c < 3; ++c) {
            bgra[i + c] = alpha == 0 ? 0 : static_cast<std::uint8_t>(std::min(255u, bgra[i + c] * 255u / alpha));
        }
        bgra[i + 3] = alpha >= ShapeCutoff ? 255 : 0;
    }
}

// The window on the X server; a null display off X11.
struct X11Window {
    Display* display = nullptr;
    Window window = 0;
};

X11Window X11Of(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) == SDL_FALSE || info.subsystem != SDL_SYSWM_X11) {
        return {};
    }
    return {info.info.x11.display, info.info.x11.window};
}

// Cuts the window to the picture's opaque pixels on the X server (SDL's own shape does not
// survive the window's first drawn surface).
void CutToShape(const Splash& splash) {
    const X11Window x11 = X11Of(splash.window);
    if (x11.display == nullptr) {
        return;
    }
    const int width = splash.picture->w;
    const int height = splash.picture->h;
    const int rowBytes = (width + 7) / 8;
    std::vector<char> bits(static_cast<std::size_t>(rowBytes) * height, 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (splash.pixels[(static_cast<std::size_t>(y) * width + x) * 4 + 3] != 0) {
                bits[static_cast<std::size_t>(y) * rowBytes + x / 8] |= static_cast<char>(1 << (x % 8));
            }
        }
    }
    const Pixmap mask = XCreateBitmapFromData(x11.display, x11.window, bits.data(), static_cast<unsigned>(width),
                                              static_cast<unsigned>(height));
    XShapeCombineMask(x11.display, x11.window, ShapeBounding, 0, 0, mask, ShapeSet);
    XFreePixmap(x11.display, mask);
    XSync(x11.display, False);
}

// Puts the window where it belongs once it is mapped and drawn. SDL keeps a shaped window at
// a hiding place until it has a shape, and its first drawn surface puts it back there, whatever
// position was asked for before; so the place is checked on the server after every redraw.
void PlaceSplash(Splash& splash) {
    const X11Window x11 = X11Of(splash.window);
    if (x11.display == nullptr) {
        SDL_SetWindowPosition(splash.window, splash.x, splash.y);
        return;
    }
    int x = 0;
    int y = 0;
    Window child = 0;
    XSync(x11.display, False);
    XTranslateCoordinates(x11.display, x11.window, DefaultRootWindow(x11.display), 0, 0, &x, &y, &child);
    if (x != splash.x || y != splash.y) {
        SDL_SetWindowPosition(splash.window, splash.x, splash.y);
        XMoveWindow(x11.display, x11.window, splash.x, splash.y);
        XSync(x11.display, False);
    }
}

// A window shaped to the pixels at least half opaque.
SDL_Window* CreateShapedSplash(SDL_Surface* picture, std::int32_t x, std::int32_t y, Uint32 flags) {
    SDL_Window* window = SDL_CreateShapedWindow("", static_cast<unsigned>(x), static_cast<unsigned>(y),
                                                static_cast<unsigned>(picture->w), static_cast<unsigned>(picture->h),
                                                flags);
    if (window == nullptr) {
        return nullptr;
    }
    SDL_WindowShapeMode mode{};
    mode.mode = ShapeModeBinarizeAlpha;
    mode.parameters.binarizationCutoff = ShapeCutoff;
    if (SDL_SetWindowShape(window, picture, &mode) != 0) {
        SDL_DestroyWindow(window);
        return nullptr;
    }
    return window;
}

} // namespace

void* CreateSplashWindow(const std::uint8_t* premultipliedBgra, std::int32_t width, std::int32_t height,
                         std::int32_t x, std::int32_t y) {
    if (premultipliedBgra == nullptr || width <= 0 || height <= 0) {
        return nullptr;
    }
    auto splash = std::make_unique<Splash>();
    splash->x = x;
    splash->y = y;
    splash->pixels.assign(premultipliedBgra, premultipliedBgra + static_cast<std::size_t>(width) * height * 4);
    ToBinaryShapeColours(splash->pixels);
    // Bytes B, G, R, A in memory are ARGB8888 words on a little-endian machine.
    splash->picture =
        SDL_CreateRGBSurfaceWithFormatFrom(splash->pixels.data(), width, height, 32, width * 4, SDL_PIXELFORMAT_BGRA32);
    if (splash->picture == nullptr) {
        return nullptr;
    }
    SDL_SetSurfaceBlendMode(splash->picture, SDL_BLENDMODE_NONE);

    // Where windows cannot be shaped (native Wayland, for one) there is no splash rather than a
    // dark box around the picture.
    const Uint32 flags = SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALWAYS_ON_TOP | SDL_WINDOW_SKIP_TASKBAR;
    splash->window = CreateShapedSplash(splash->picture, x, y, flags);
    if (splash->window == nullptr) {
        SDL_FreeSurface(splash->picture);
        return nullptr;
    }
    CutToShape(*splash);
    SDL_ShowWindow(splash->window);
    PlaceSplash(*splash);
    return splash.release();
}

void PresentSplashWindow(void* handle, std::int32_t x, std::int32_t y, std::uint8_t opacity) {
    auto* splash = static_cast<Splash*>(handle);
    if (splash == nullptr) {
        return;
    }
    splash->x = x;
    splash->y = y;
    SDL_SetWindowOpacity(splash->window, static_cast<float>(opacity) / 255.0f);
    if (SDL_Surface* target = SDL_GetWindowSurface(splash->window)) {
        SDL_BlitSurface(splash->picture, nullptr, target, nullptr);
        SDL_UpdateWindowSurface(splash->window);
    }
    CutToShape(*splash);
    PlaceSplash(*splash);
}

void DestroySplashWindow(void* handle) {
    auto* splash = static_cast<Splash*>(handle);
    if (splash == nullptr) {
        return;
    }
    SDL_DestroyWindow(splash->window);
    SDL_FreeSurface(splash->picture);
    delete splash;
}

bool PumpOneSplashEvent() { return PumpOneEvent() != PumpResult::Empty; }

} // namespace orb::platform
