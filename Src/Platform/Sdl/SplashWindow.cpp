#include "Platform/SplashWindow.hpp"

#include "Platform/WindowSystem.hpp"

#include <SDL.h>

#include <vector>

namespace orb::platform {

namespace {

struct Splash {
    SDL_Window* window = nullptr;
    SDL_Surface* picture = nullptr;
    std::vector<std::uint8_t> pixels;
    bool positioned = false;
    std::int32_t x = 0;
    std::int32_t y = 0;
};

} // namespace

void* CreateSplashWindow(const std::uint8_t* premultipliedBgra, std::int32_t width, std::int32_t height) {
    if (premultipliedBgra == nullptr || width <= 0 || height <= 0) {
        return nullptr;
    }
    auto* splash = new Splash;
    splash->pixels.assign(premultipliedBgra, premultipliedBgra + static_cast<std::size_t>(width) * height * 4);
    // Bytes B, G, R, A in memory are ARGB8888 words on a little-endian machine.
    splash->picture =
        SDL_CreateRGBSurfaceWithFormatFrom(splash->pixels.data(), width, height, 32, width * 4, SDL_PIXELFORMAT_BGRA32);
    if (splash->picture == nullptr) {
        delete splash;
        return nullptr;
    }
    SDL_SetSurfaceBlendMode(splash->picture, SDL_BLENDMODE_NONE);

    const Uint32 flags = SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALWAYS_ON_TOP | SDL_WINDOW_SKIP_TASKBAR;
    splash->window =
        SDL_CreateShapedWindow("", 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height), flags);
    bool shaped = splash->window != nullptr;
    if (!shaped) {
        splash->window = SDL_CreateWindow("", 0, 0, width, height, flags | SDL_WINDOW_HIDDEN);
    }
    if (splash->window == nullptr) {
        SDL_FreeSurface(splash->picture);
        delete splash;
        return nullptr;
    }
    if (shaped) {
        SDL_WindowShapeMode mode{};
        mode.mode = ShapeModeBinarizeAlpha;
        mode.parameters.binarizationCutoff = 1;
        if (SDL_SetWindowShape(splash->window, splash->picture, &mode) != 0) {
            shaped = false;
        }
    }
    SDL_ShowWindow(splash->window);
    return splash;
}

void PresentSplashWindow(void* handle, std::int32_t x, std::int32_t y, std::uint8_t opacity) {
    auto* splash = static_cast<Splash*>(handle);
    if (splash == nullptr) {
        return;
    }
    if (!splash->positioned || splash->x != x || splash->y != y) {
        SDL_SetWindowPosition(splash->window, x, y);
        splash->positioned = true;
        splash->x = x;
        splash->y = y;
    }
    SDL_SetWindowOpacity(splash->window, static_cast<float>(opacity) / 255.0f);
    if (SDL_Surface* target = SDL_GetWindowSurface(splash->window)) {
        SDL_BlitSurface(splash->picture, nullptr, target, nullptr);
        SDL_UpdateWindowSurface(splash->window);
    }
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
