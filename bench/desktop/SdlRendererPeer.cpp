// The smallest program that shows a picture through SDL's own renderer on OpenGL: a window
// titled "SDL renderer peer", cleared, with one textured quad blended over the clear in its
// middle, redrawn when the window asks. It stands beside Tessel in the desktop benchmark as the
// floor of a start: the same library, driver and display, and nothing else.

#include <SDL.h>

#include <cstdint>
#include <vector>

int main(int, char**) {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        SDL_Log("SDL_Init: %s", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("SDL renderer peer", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 800,
                                          600, SDL_WINDOW_OPENGL);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC)
                                    : nullptr;
    if (renderer == nullptr) {
        SDL_Log("no renderer: %s", SDL_GetError());
        return 1;
    }
    // A 64 × 64 picture with soft edges, so that blending has something to do.
    constexpr int Side = 64;
    std::vector<std::uint32_t> pixels(Side * Side);
    for (int y = 0; y < Side; ++y) {
        for (int x = 0; x < Side; ++x) {
            const int edge = SDL_min(SDL_min(x, Side - 1 - x), SDL_min(y, Side - 1 - y));
            const std::uint32_t alpha = static_cast<std::uint32_t>(SDL_min(255, 64 + edge * 12));
            pixels[y * Side + x] = (alpha << 24) | (static_cast<std::uint32_t>(x * 4) << 16) |
                (static_cast<std::uint32_t>(y * 4) << 8) | 0xC0;
        }
    }
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, Side, Side);
    if (texture == nullptr || SDL_UpdateTexture(texture, nullptr, pixels.data(), Side * 4) != 0) {
        SDL_Log("no texture: %s", SDL_GetError());
        return 1;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);

    const auto draw = [&] {
        int w = 0;
        int h = 0;
        SDL_GetRendererOutputSize(renderer, &w, &h);
        SDL_SetRenderDrawColor(renderer, 40, 60, 90, 255);
        SDL_RenderClear(renderer);
        const SDL_Rect quad{w / 2 - 100, h / 2 - 100, 200, 200};
        SDL_RenderCopy(renderer, texture, nullptr, &quad);
        SDL_RenderPresent(renderer);
    };
    draw();
    for (bool running = true; running;) {
        SDL_Event event;
        if (!SDL_WaitEvent(&event)) {
            break;
        }
        if (event.type == SDL_QUIT) {
            running = false;
        } else if (event.type == SDL_WINDOWEVENT &&
                   (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)) {
            draw();
        }
    }
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
