// Recording cost of textured quads in the 2D batch, and frames per second for 100 000 textured
// quads per frame: the engine's batch on its GL device beside SDL's renderer (SDL_RenderGeometry)
// drawing the same quads with the same texture into a window of the same size. A second frame
// of 100 000 quads of 4 x 4 pixels, each a tile of one atlas texture (a particle or tile-map
// frame), measures what submitting the quads costs rather than filling their pixels.

#include <benchmark/benchmark.h>

#include "FramesInTurns.hpp"
#include "SeededSequence.hpp"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "Graphics/CD3D11Graphics.hpp"
#include "Graphics/CD3D11Sprite.hpp"
#include "Graphics/CD3D11Texture.hpp"
#include "Graphics/CShaderD3D11.hpp"
#include "Graphics/GraphicsAccess.hpp"
#include "Orbel/Texture.hpp"

namespace orb {
namespace {

constexpr int WindowWidth = 640;
constexpr int WindowHeight = 480;
constexpr int QuadSize = 16;
constexpr int TextureSize = 32;
constexpr std::size_t QuadsPerFrame = 100000;
constexpr int TileSize = 4;
constexpr int AtlasTiles = TextureSize / TileSize; // tiles per row and per column of the atlas

struct QuadPlace {
    float x;
    float y;
    Color color;
};

// The same pseudo-random places and tints for both renderers.
const std::vector<QuadPlace>& Places() {
    static const std::vector<QuadPlace> places = [] {
        std::vector<QuadPlace> out;
        out.reserve(QuadsPerFrame);
        Lcg random{12345};
        auto next = [&random] { return random.next(); };
        for (std::size_t i = 0; i < QuadsPerFrame; ++i) {
            const float x = static_cast<float>(next() % (WindowWidth - QuadSize));
            const float y = static_cast<float>(next() % (WindowHeight - QuadSize));
            const std::uint32_t c = next();
            out.push_back({x, y, Color(128 + (c & 127), 128 + ((c >> 7) & 127), 128 + ((c >> 14) & 127), 255)});
        }
        return out;
    }();
    return places;
}

// Small quads: a place, a tint and the tile of the atlas each shows.
struct TilePlace {
    float x;
    float y;
    Color color;
    int tileX;
    int tileY;
};

const std::vector<TilePlace>& TilePlaces() {
    static const std::vector<TilePlace> places = [] {
        std::vector<TilePlace> out;
        out.reserve(QuadsPerFrame);
        Lcg random{67890};
        auto next = [&random] { return random.next(); };
        for (std::size_t i = 0; i < QuadsPerFrame; ++i) {
            const float x = static_cast<float>(next() % (WindowWidth - TileSize));
            const float y = static_cast<float>(next() % (WindowHeight - TileSize));
            const std::uint32_t c = next();
            const std::uint32_t tile = next();
            out.push_back({x, y, Color(96 + (c & 159), 96 + ((c >> 8) & 159), 96 + ((c >> 16) & 159), 255),
                           static_cast<int>(tile % AtlasTiles), static_cast<int>((tile >> 8) % AtlasTiles)});
        }
        return out;
    }();
    return places;
}

// Every tile of the atlas a colour of its own, with a lighter corner texel.
Image AtlasPicture() {
    Image image(TextureSize, TextureSize);
    for (int y = 0; y < TextureSize; ++y) {
        for (int x = 0; x < TextureSize; ++x) {
            const int tx = x / TileSize;
            const int ty = y / TileSize;
            const bool corner = x % TileSize == 0 && y % TileSize == 0;
            image[y][x] = corner ? Color(255, 255, 255, 255)
                                 : Color(static_cast<std::uint8_t>(40 + tx * 26), static_cast<std::uint8_t>(40 + ty * 26),
                                         static_cast<std::uint8_t>(200 - tx * 10), 230);
        }
    }
    return image;
}

Image TexturePicture() {
    Image image(TextureSize, TextureSize);
    for (int y = 0; y < TextureSize; ++y) {
        for (int x = 0; x < TextureSize; ++x) {
            image[y][x] = ((x / 4 + y / 4) % 2) ? Color(255, 255, 255, 255) : Color(64, 160, 255, 200);
        }
    }
    return image;
}

void FinishGl() {
    using Finish = void (*)();
    static auto finish = reinterpret_cast<Finish>(SDL_GL_GetProcAddress("glFinish"));
    if (finish) {
        finish();
    }
}

// Both windows and renderers, made once for the whole run.
class Stage {
public:
    static Stage& Get() {
        static Stage stage;
        return stage;
    }

    bool ready() const { return m_ready; }

    // SDL's renderer.
    SDL_Window* sdlWindow = nullptr;
    SDL_Renderer* sdlRenderer = nullptr;
    SDL_Texture* sdlTexture = nullptr;
    SDL_Texture* sdlAtlas = nullptr;

    // The engine's subsystems, in slot order.
    SDL_Window* engineWindow = nullptr;
    CD3D11Graphics graphics;
    CShaderD3D11 shaders;
    CD3D11Texture textures;
    CD3D11Sprite sprite;
    Texture texture;
    Texture atlas;
    // Every tile of the atlas as the application would keep it, row by row.
    std::vector<TextureRegion> tiles;

private:
    Stage() {
        std::filesystem::current_path(ORB_SOURCE_DIR);
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
            return;
        }
        const Image picture = TexturePicture();

        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
        sdlWindow = SDL_CreateWindow("SDL renderer", 0, 0, WindowWidth, WindowHeight, SDL_WINDOW_SHOWN);
        sdlRenderer = sdlWindow ? SDL_CreateRenderer(sdlWindow, -1, SDL_RENDERER_ACCELERATED) : nullptr;
        if (!sdlRenderer) {
            std::fprintf(stderr, "SDL renderer: %s\n", SDL_GetError());
            return;
        }
        sdlTexture = SDL_CreateTexture(sdlRenderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, TextureSize,
                                       TextureSize);
        SDL_UpdateTexture(sdlTexture, nullptr, picture.dataAsByte(), TextureSize * 4);
        SDL_SetTextureBlendMode(sdlTexture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(sdlTexture, SDL_ScaleModeNearest);
        const Image atlasPicture = AtlasPicture();
        sdlAtlas = SDL_CreateTexture(sdlRenderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, TextureSize,
                                     TextureSize);
        SDL_UpdateTexture(sdlAtlas, nullptr, atlasPicture.dataAsByte(), TextureSize * 4);
        SDL_SetTextureBlendMode(sdlAtlas, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(sdlAtlas, SDL_ScaleModeNearest);

        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
        engineWindow = SDL_CreateWindow("Engine batch", WindowWidth + 10, 0, WindowWidth, WindowHeight,
                                        SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
        InstallGraphicsSubsystems(&graphics, &shaders, &textures, &sprite);
        if (!engineWindow || !graphics.init(engineWindow, WindowWidth, WindowHeight, true)) {
            std::fprintf(stderr, "engine graphics could not start\n");
            return;
        }
        texture = Texture(picture);
        atlas = Texture(atlasPicture);
        for (int ty = 0; ty < AtlasTiles; ++ty) {
            for (int tx = 0; tx < AtlasTiles; ++tx) {
                tiles.push_back(atlas(tx * TileSize, ty * TileSize, TileSize, TileSize));
            }
        }
        sprite.setSamplerState(0, SamplerState{D3D11_FILTER_MIN_MAG_MIP_POINT, D3D11_TEXTURE_ADDRESS_CLAMP, 0});
        m_ready = true;
    }

    bool m_ready = false;
};

void RecordQuads(IOrbelSprite& sprite, const Texture& texture) {
    for (const QuadPlace& place : Places()) {
        sprite.drawTexturedRect(texture, FloatRect{place.x, place.y, place.x + QuadSize, place.y + QuadSize},
                                FloatRect{0, 0, 1, 1}, place.color);
    }
}

bool EngineFrame(Stage& stage) {
    stage.graphics.clear();
    RecordQuads(stage.sprite, stage.texture);
    if (!stage.graphics.render()) {
        return false;
    }
    stage.graphics.swapChain()->present(0);
    FinishGl();
    return true;
}

// The application fills the vertex and index arrays and hands them to SDL in one call.
bool SdlFrame(Stage& stage, std::vector<SDL_Vertex>& vertices, std::vector<int>& indices) {
    SDL_SetRenderDrawColor(stage.sdlRenderer, 11, 22, 33, 255);
    SDL_RenderClear(stage.sdlRenderer);
    std::size_t v = 0;
    std::size_t i = 0;
    for (const QuadPlace& place : Places()) {
        const SDL_Color c{place.color.r, place.color.g, place.color.b, place.color.a};
        const float l = place.x, t = place.y, r = place.x + QuadSize, b = place.y + QuadSize;
        const int base = static_cast<int>(v);
        vertices[v++] = SDL_Vertex{{l, t}, c, {0, 0}};
        vertices[v++] = SDL_Vertex{{r, t}, c, {1, 0}};
        vertices[v++] = SDL_Vertex{{r, b}, c, {1, 1}};
        vertices[v++] = SDL_Vertex{{l, b}, c, {0, 1}};
        for (int k : {0, 1, 2, 0, 2, 3}) {
            indices[i++] = base + k;
        }
    }
    if (SDL_RenderGeometry(stage.sdlRenderer, stage.sdlTexture, vertices.data(), static_cast<int>(v), indices.data(),
                           static_cast<int>(i)) != 0) {
        return false;
    }
    SDL_RenderPresent(stage.sdlRenderer);
    FinishGl();
    return true;
}

// The small quads through the application's own drawing: a kept region of the atlas per tile.
bool EngineSmallQuadFrame(Stage& stage) {
    stage.graphics.clear();
    for (const TilePlace& place : TilePlaces()) {
        stage.tiles[static_cast<std::size_t>(place.tileY * AtlasTiles + place.tileX)].draw(place.x, place.y,
                                                                                           place.color);
    }
    if (!stage.graphics.render()) {
        return false;
    }
    stage.graphics.swapChain()->present(0);
    FinishGl();
    return true;
}

// The same small quads through SDL: the application fills the arrays and hands them over in one
// call, with the same texture coordinates of the tiles.
bool SdlSmallQuadFrame(Stage& stage, std::vector<SDL_Vertex>& vertices, std::vector<int>& indices) {
    SDL_SetRenderDrawColor(stage.sdlRenderer, 11, 22, 33, 255);
    SDL_RenderClear(stage.sdlRenderer);
    std::size_t v = 0;
    std::size_t i = 0;
    for (const TilePlace& place : TilePlaces()) {
        const TextureRegion& tile = stage.tiles[static_cast<std::size_t>(place.tileY * AtlasTiles + place.tileX)];
        const SDL_Color c{place.color.r, place.color.g, place.color.b, place.color.a};
        const float l = place.x, t = place.y, r = place.x + TileSize, b = place.y + TileSize;
        const FloatRect& uv = tile.uv;
        const int base = static_cast<int>(v);
        vertices[v++] = SDL_Vertex{{l, t}, c, {uv.left, uv.top}};
        vertices[v++] = SDL_Vertex{{r, t}, c, {uv.right, uv.top}};
        vertices[v++] = SDL_Vertex{{r, b}, c, {uv.right, uv.bottom}};
        vertices[v++] = SDL_Vertex{{l, b}, c, {uv.left, uv.bottom}};
        for (int k : {0, 1, 2, 0, 2, 3}) {
            indices[i++] = base + k;
        }
    }
    if (SDL_RenderGeometry(stage.sdlRenderer, stage.sdlAtlas, vertices.data(), static_cast<int>(v), indices.data(),
                           static_cast<int>(i)) != 0) {
        return false;
    }
    SDL_RenderPresent(stage.sdlRenderer);
    FinishGl();
    return true;
}

// One frame of each before any timing: shader compilation and first allocations stay out.
void WarmUp(Stage& stage) {
    static bool done = false;
    if (done || !stage.ready()) {
        return;
    }
    done = true;
    std::vector<SDL_Vertex> vertices(QuadsPerFrame * 4);
    std::vector<int> indices(QuadsPerFrame * 6);
    for (int i = 0; i < 2; ++i) {
        EngineFrame(stage);
        SdlFrame(stage, vertices, indices);
        EngineSmallQuadFrame(stage);
        SdlSmallQuadFrame(stage, vertices, indices);
    }
}

// Recording only: the batch records into memory and is dropped unreplayed.
void BM_RecordTexturedQuad(benchmark::State& state) {
    Stage& stage = Stage::Get();
    WarmUp(stage);
    if (!stage.ready()) {
        state.SkipWithError("no display");
        return;
    }
    CD3D11Sprite recorder; // no GPU objects: draw() drops what was recorded
    recorder.resetForRecording();
    for (auto _ : state) {
        RecordQuads(recorder, stage.texture);
        state.PauseTiming();
        recorder.draw();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * QuadsPerFrame));
}
BENCHMARK(BM_RecordTexturedQuad)->Unit(benchmark::kMillisecond);

// The same through the public drawing function of the application.
void BM_RecordTexturedQuadPublic(benchmark::State& state) {
    Stage& stage = Stage::Get();
    WarmUp(stage);
    if (!stage.ready()) {
        state.SkipWithError("no display");
        return;
    }
    CD3D11Sprite recorder;
    recorder.resetForRecording();
    InstallGraphicsSubsystems(&stage.graphics, &stage.shaders, &stage.textures, &recorder);
    const TextureRegion region = stage.texture.scale(0.5);
    for (auto _ : state) {
        for (const QuadPlace& place : Places()) {
            region.draw(place.x, place.y, place.color);
        }
        state.PauseTiming();
        recorder.draw();
        state.ResumeTiming();
    }
    InstallGraphicsSubsystems(&stage.graphics, &stage.shaders, &stage.textures, &stage.sprite);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * QuadsPerFrame));
}
BENCHMARK(BM_RecordTexturedQuadPublic)->Unit(benchmark::kMillisecond);

// A whole engine frame: clear, record, render (batch replay into "Main"), show it on the window.
// The swap is made without the 1/60 s pacing so that both renderers run flat out.
void BM_EngineFrame100kQuads(benchmark::State& state) {
    Stage& stage = Stage::Get();
    WarmUp(stage);
    if (!stage.ready()) {
        state.SkipWithError("no display");
        return;
    }
    for (auto _ : state) {
        if (!EngineFrame(stage)) {
            state.SkipWithError("render failed");
            break;
        }
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["samples"] = stage.graphics.sampleCount();
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * QuadsPerFrame));
}
BENCHMARK(BM_EngineFrame100kQuads)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(4);

// A whole engine frame of the small quads from the atlas.
void BM_EngineFrameSmallQuads(benchmark::State& state) {
    Stage& stage = Stage::Get();
    WarmUp(stage);
    if (!stage.ready()) {
        state.SkipWithError("no display");
        return;
    }
    for (auto _ : state) {
        if (!EngineSmallQuadFrame(stage)) {
            state.SkipWithError("render failed");
            break;
        }
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * QuadsPerFrame));
}
BENCHMARK(BM_EngineFrameSmallQuads)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(4);

// The same frame through the engine's own present, paced to the display (1/60 s where the
// display refuses a swap interval).
void BM_EngineFrame100kQuadsPaced(benchmark::State& state) {
    Stage& stage = Stage::Get();
    WarmUp(stage);
    if (!stage.ready()) {
        state.SkipWithError("no display");
        return;
    }
    for (auto _ : state) {
        stage.graphics.clear();
        RecordQuads(stage.sprite, stage.texture);
        if (!stage.graphics.render() || !stage.graphics.present()) {
            state.SkipWithError("frame failed");
            break;
        }
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EngineFrame100kQuadsPaced)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(4);

// SDL's renderer drawing the same quads, its arrays filled every frame.
void BM_SdlRenderGeometryFrame100kQuads(benchmark::State& state) {
    Stage& stage = Stage::Get();
    WarmUp(stage);
    if (!stage.ready()) {
        state.SkipWithError("no display");
        return;
    }
    std::vector<SDL_Vertex> vertices(QuadsPerFrame * 4);
    std::vector<int> indices(QuadsPerFrame * 6);
    for (auto _ : state) {
        if (!SdlFrame(stage, vertices, indices)) {
            state.SkipWithError(SDL_GetError());
            break;
        }
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * QuadsPerFrame));
}
BENCHMARK(BM_SdlRenderGeometryFrame100kQuads)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(4);

// The fixed cost of an engine frame with nothing drawn: the clears of every named target, the
// empty batch, the copy of "Main" to the window and the swap.
void BM_EngineEmptyFrame(benchmark::State& state) {
    Stage& stage = Stage::Get();
    WarmUp(stage);
    if (!stage.ready()) {
        state.SkipWithError("no display");
        return;
    }
    for (auto _ : state) {
        stage.graphics.clear();
        stage.graphics.render();
        stage.graphics.swapChain()->present(0);
        FinishGl();
    }
}
BENCHMARK(BM_EngineEmptyFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// Both renderers frame by frame in turn, so that a changing load on the machine falls on both
// alike: the mean frame time of each and the ratio (SDL's time over the engine's; above 1 means
// the engine's batch is faster).
template <class EngineDraw, class SdlDraw>
void SideBySide(benchmark::State& state, EngineDraw engineFrame, SdlDraw sdlFrame) {
    Stage& stage = Stage::Get();
    WarmUp(stage);
    if (!stage.ready()) {
        state.SkipWithError("no display");
        return;
    }
    std::vector<SDL_Vertex> vertices(QuadsPerFrame * 4);
    std::vector<int> indices(QuadsPerFrame * 6);
    const auto [engineMs, sdlMs] = MeanMillisecondsInTurns(
        state, [&] { engineFrame(stage); }, [&] { sdlFrame(stage, vertices, indices); });
    state.counters["engine_ms"] = engineMs;
    state.counters["sdl_ms"] = sdlMs;
    state.counters["engine_fps"] = 1000.0 / engineMs;
    state.counters["sdl_fps"] = 1000.0 / sdlMs;
    state.counters["sdl_over_engine"] = sdlMs / engineMs;
}

void BM_SideBySide100kQuads(benchmark::State& state) { SideBySide(state, EngineFrame, SdlFrame); }
BENCHMARK(BM_SideBySide100kQuads)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

// 100 000 quads of 4 x 4 pixels from one atlas: the cost of submitting them decides.
void BM_SideBySideSmallQuads(benchmark::State& state) { SideBySide(state, EngineSmallQuadFrame, SdlSmallQuadFrame); }
BENCHMARK(BM_SideBySideSmallQuads)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

} // namespace
} // namespace orb

BENCHMARK_MAIN();
