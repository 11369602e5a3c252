// Text drawing with cached glyphs and the first-use cost of new characters. With a display the
// graphics subsystems are set up as in the engine (OpenGL atlas uploads, the 2D batch and a
// rendered frame); without one only the CPU side (rasterising, placing, walking) is measured.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "Graphics/CD3D11Graphics.hpp"
#include "Graphics/CD3D11Sprite.hpp"
#include "Graphics/CD3D11Texture.hpp"
#include "Graphics/CShaderD3D11.hpp"
#include "Graphics/Font/CFont.hpp"
#include "Graphics/GraphicsAccess.hpp"

namespace {

constexpr int W = 1280;
constexpr int H = 720;

// The graphics subsystems of the engine, when a display is there.
struct Gpu {
    SDL_Window* window = nullptr;
    orb::CD3D11Graphics graphics;
    orb::CShaderD3D11 shaders;
    orb::CD3D11Texture textures;
    orb::CD3D11Sprite sprite;
    bool ready = false;

    Gpu() {
        if (std::getenv("DISPLAY") == nullptr || SDL_Init(SDL_INIT_VIDEO) != 0) {
            return;
        }
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
        window = SDL_CreateWindow("font bench", 0, 0, W, H, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (window == nullptr) {
            return;
        }
        orb::InstallGraphicsSubsystems(&graphics, &shaders, &textures, &sprite);
        ready = graphics.init(window, W, H, true);
        if (!ready) {
            orb::InstallGraphicsSubsystems(nullptr, nullptr, nullptr, nullptr);
        }
    }
};

Gpu& SharedGpu() {
    static Gpu* gpu = [] {
        if (::chdir(ORB_BIN_DIR) != 0) {
            std::abort();
        }
        return new Gpu(); // kept for the whole run: GL objects outlive the benchmarks
    }();
    return *gpu;
}

std::wstring Ideographs(int count, int first) {
    std::wstring text;
    for (int i = 0; i < count; ++i) {
        text += static_cast<wchar_t>(first + i);
    }
    return text;
}

// 10 000 glyphs: 40 lines of 250 characters from a set of 80, all cached beforehand.
std::wstring TenThousandGlyphs() {
    const std::wstring alphabet =
        L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789あいうえおかきくけこ漢字日本語表示";
    std::wstring line;
    while (line.size() < 250) {
        line += alphabet;
    }
    line.resize(250);
    std::wstring text;
    for (int i = 0; i < 40; ++i) {
        text += line;
        text += L'\n';
    }
    return text;
}

// Recording: what `draw` costs the main thread per call (glyph lookups, line rules, quads).
void BM_Draw10000CachedGlyphs_Record(benchmark::State& state) {
    Gpu& gpu = SharedGpu();
    orb::CFont fonts;
    fonts.init();
    const std::uint32_t id = fonts.createFont(L"UmePlus P Gothic", 8);
    const std::wstring text = TenThousandGlyphs();
    fonts.preload(id, text);
    for (auto _ : state) {
        benchmark::DoNotOptimize(fonts.draw(id, text, orb::Vec2{0, 0}, 1.0, orb::Color(255, 255, 255)));
        if (gpu.ready) {
            state.PauseTiming();
            gpu.graphics.clear(); // the recorded frame is dropped unseen
            gpu.graphics.render();
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations() * 10000);
    state.SetLabel(gpu.ready ? "into the 2D batch" : "no display: walk only");
}
BENCHMARK(BM_Draw10000CachedGlyphs_Record)->Unit(benchmark::kMicrosecond);

// A whole frame: record 10 000 glyphs, render and present.
void BM_Draw10000CachedGlyphs_Frame(benchmark::State& state) {
    Gpu& gpu = SharedGpu();
    if (!gpu.ready) {
        state.SkipWithError("needs a display");
        return;
    }
    orb::CFont fonts;
    fonts.init();
    const std::uint32_t id = fonts.createFont(L"UmePlus P Gothic", 8);
    const std::wstring text = TenThousandGlyphs();
    fonts.preload(id, text);
    for (auto _ : state) {
        gpu.graphics.clear();
        fonts.draw(id, text, orb::Vec2{0, 0}, 1.0, orb::Color(255, 255, 255));
        gpu.graphics.render();
        gpu.graphics.present();
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_Draw10000CachedGlyphs_Frame)->Unit(benchmark::kMillisecond)->UseRealTime();

// A fresh font caches 1 000 ideographs it has never drawn: rasterising, placing and (with a
// display) uploading each into the atlas.
void BM_Cache1000NewCJKCharacters(benchmark::State& state) {
    Gpu& gpu = SharedGpu();
    orb::CFont fonts;
    fonts.init();
    const std::wstring text = Ideographs(1000, 0x4E00);
    for (auto _ : state) {
        state.PauseTiming();
        const std::uint32_t id = fonts.createFont(L"UmePlus P Gothic", static_cast<std::int32_t>(state.range(0)));
        state.ResumeTiming();
        benchmark::DoNotOptimize(fonts.preload(id, text));
        state.PauseTiming();
        fonts.release(id);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 1000);
    state.SetLabel(gpu.ready ? "with atlas uploads" : "no display: CPU only");
}
BENCHMARK(BM_Cache1000NewCJKCharacters)->Arg(15)->Arg(32)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
