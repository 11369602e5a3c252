// The main thread's cost of a panel of 50 widgets per frame: the widget calls (layout, ids, hit
// tests), the GUI's drawing listed into the 2D batch, and the batch replayed (the OpenGL calls,
// with a display; over the GPU stand-in without one). "CPU" is the main thread's time.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "GUI/CGUI.hpp"
#include "Graphics/CD3D11Graphics.hpp"
#include "Graphics/CD3D11Sprite.hpp"
#include "Graphics/CD3D11Texture.hpp"
#include "Graphics/CShaderD3D11.hpp"
#include "Graphics/Font/CFont.hpp"
#include "Graphics/GraphicsAccess.hpp"
#include "Graphics/GraphicsServices.hpp"
#include "graphics/FakePlatform.hpp"

namespace {

constexpr int W = 1280;
constexpr int H = 720;

struct Engine {
    SDL_Window* window = nullptr;
    orb::test::FakeGpu fakeGpu;
    orb::test::FakeSwapChainLog fakeLog;
    orb::CD3D11Graphics graphics;
    orb::CShaderD3D11 shaders;
    orb::CD3D11Texture textures;
    orb::CD3D11Sprite sprite;
    orb::CFont fonts;
    orb::CGUI gui;
    bool onDisplay = false;

    Engine() {
        orb::InstallGraphicsLinks(orb::GraphicsLinks{});
        orb::InstallGraphicsSubsystems(&graphics, &shaders, &textures, &sprite);
        if (std::getenv("DISPLAY") != nullptr && SDL_Init(SDL_INIT_VIDEO) == 0) {
            SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
            window = SDL_CreateWindow("gui bench", 0, 0, W, H, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
            onDisplay = window != nullptr && graphics.init(window, W, H, true);
        }
        if (!onDisplay) {
            fakeLog.modes = {{W, H, 60, 1}};
            if (!graphics.initOn(std::make_unique<orb::test::FakePlatform>(fakeGpu, fakeLog), L"", W, H, true)) {
                std::abort();
            }
        }
        if (!fonts.init()) {
            std::abort();
        }
        orb::GUILinks links;
        links.sprites = &sprite;
        links.fonts = &fonts;
        gui.connect(links);
        gui.init();
    }
};

Engine& Shared() {
    static Engine* engine = [] {
        if (::chdir(ORB_BIN_DIR) != 0) {
            std::abort();
        }
        return new Engine(); // kept for the whole run: GL objects outlive the benchmarks
    }();
    return *engine;
}

// The program's calls: 50 widgets of every kind on one panel.
struct Values {
    bool checks[10] = {};
    std::int32_t radio = 0;
    bool toggles[5] = {};
    std::int32_t ints[5] = {1, 20, 40, 60, 80};
    double reals[5] = {0.1, 0.3, 0.5, 0.7, 0.9};
};

void Panel(orb::CGUI& gui, Values& v) {
    static const std::wstring names[] = {L"保存", L"開く", L"元に戻す", L"やり直し", L"切り取り",
                                         L"コピー", L"貼り付け", L"削除", L"全選択", L"設定"};
    gui.beginPanel(L"bench", orb::Point{10, 10});
    for (int i = 0; i < 10; ++i) {
        gui.button(names[i], L"");
    }
    gui.newLine();
    for (int i = 0; i < 10; ++i) {
        gui.checkBox(L"項目", v.checks[i], L"");
    }
    gui.newLine();
    for (int i = 0; i < 5; ++i) {
        gui.radioButton(L"道具", v.radio, i, L"");
    }
    for (int i = 0; i < 5; ++i) {
        gui.toggle(L"表示", v.toggles[i], L"");
    }
    gui.newLine();
    for (int i = 0; i < 5; ++i) {
        gui.slider(L"太さ", v.ints[i], 1, 100, L"");
        gui.slider(L"濃さ", v.reals[i], 0.0, 1.0, L"");
        gui.newLine();
    }
    for (int i = 0; i < 5; ++i) {
        gui.text(L"説明の文");
        gui.picture(nullptr, orb::Color(40 * i, 100, 200, 255), orb::Vec2{}, i == 2, L"");
    }
    gui.endPanel();
}

// The widget calls and the GUI's drawing listed into the batch (then dropped unreplayed).
void BM_Panel50_RecordAndList(benchmark::State& state) {
    Engine& e = Shared();
    Values v;
    for (auto _ : state) {
        e.gui.beginFrame();
        Panel(e.gui, v);
        e.gui.draw();
        e.sprite.discardRecorded();
    }
    state.SetLabel(e.onDisplay ? "OpenGL" : "GPU stand-in");
}
BENCHMARK(BM_Panel50_RecordAndList)->Unit(benchmark::kMicrosecond);

// The same, and the batch replayed each frame (a program square that moves keeps the frame from
// being skipped as unchanged).
void BM_Panel50_RecordListAndReplay(benchmark::State& state) {
    Engine& e = Shared();
    Values v;
    int frame = 0;
    for (auto _ : state) {
        e.gui.beginFrame();
        e.sprite.drawRect(orb::FloatRect{600.0f + frame % 100, 400.0f, 640.0f + frame % 100, 440.0f},
                          orb::Color(0, 120, 0, 255));
        ++frame;
        Panel(e.gui, v);
        e.gui.draw();
        e.graphics.render();
        e.graphics.clear();
    }
    state.SetLabel(e.onDisplay ? "OpenGL" : "GPU stand-in");
}
BENCHMARK(BM_Panel50_RecordListAndReplay)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
