// Frames drawn on the virtual display into a shown window made as the engine makes its own
// (depth 24, stencil 8, no alpha). Single-sampled, the "Main" target is the window's own back
// buffer: nothing is copied at presentation. Multisampled (ORB_GL_SOFTWARE_AS_HARDWARE=1), it
// is a buffer of its own, resolved into the window. Either way screenshots give the frame that
// is shown, also for a frame left undrawn because it repeated the one on screen, and resizing
// keeps the picture whole. What the window shows is read back from the X server.

#include <gtest/gtest.h>

#include <SDL.h>

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <thread>

#include "Graphics/CD3D11Graphics.hpp"
#include "Graphics/CD3D11Sprite.hpp"
#include "Graphics/CD3D11Texture.hpp"
#include "Graphics/CShaderD3D11.hpp"
#include "Graphics/GraphicsAccess.hpp"
#include "Orbel/Graphics.hpp"
#include "Platform/Gl/GlDevice.hpp"

// Last: X11's macros (None, Always) would clash with the engine's names.
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace orb {
namespace {

using Clock = std::chrono::steady_clock;
constexpr auto Deadline = std::chrono::seconds(30);

// Waits until the condition holds, at most the deadline; whether it held.
bool WaitFor(const std::function<bool()>& condition) {
    const auto until = Clock::now() + Deadline;
    while (!condition()) {
        if (Clock::now() > until) {
            return false;
        }
        SDL_PumpEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

class WindowBackBufferTest : public ::testing::Test {
protected:
    static constexpr int W = 160;
    static constexpr int H = 120;

    void SetUp() override {
        std::filesystem::current_path(ORB_SOURCE_DIR);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        // The engine's window (Platform/Sdl/AppWindow.cpp).
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        window = SDL_CreateWindow("back buffer", 0, 0, W, H, SDL_WINDOW_OPENGL);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        ASSERT_TRUE(SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11);
        xWindow = info.info.x11.window;
        display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr);
        ASSERT_TRUE(WaitFor([&] {
            XWindowAttributes a{};
            return XGetWindowAttributes(display, xWindow, &a) && a.map_state == IsViewable;
        })) << "the window was never mapped";
        InstallGraphicsSubsystems(&graphics, &shaders, &textures, &sprite);
        ASSERT_TRUE(graphics.init(window, W, H, true));
    }
    void TearDown() override {
        InstallGraphicsSubsystems(nullptr, nullptr, nullptr, nullptr);
        if (display != nullptr) {
            XCloseDisplay(display);
        }
    }

    platform::GlDevice& device() { return dynamic_cast<platform::GlDevice&>(*graphics.getContext()); }
    bool singleSampled() const { return graphics.sampleCount() == 1; }

    void scene(Color square) {
        Graphics::SetBackground(Color(20, 40, 60, 255));
        Graphics2D::DrawRect(RectF{10, 10, 30, 20}, square);
        Graphics2D::DrawRect(RectF{W - 1, H - 1, 1, 1}, Color(250, 250, 250, 255));
    }

    // One frame as the frame step runs it, with a screenshot asked for after render when
    // `shot` (as a screenshot key handled late would).
    void frame(Color square, bool shot = false) {
        scene(square);
        ASSERT_TRUE(graphics.render());
        if (shot) {
            graphics.requestScreenshot(std::wstring());
        }
        ASSERT_TRUE(graphics.present());
        graphics.clear();
    }

    // The pixel the X server shows at (x, y) of the window, as 0xRRGGBB.
    std::optional<unsigned long> shown(int x, int y) {
        XImage* image = XGetImage(display, xWindow, x, y, 1, 1, AllPlanes, ZPixmap);
        if (image == nullptr) {
            return std::nullopt;
        }
        const unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
        XDestroyImage(image);
        return pixel;
    }
    bool showsEventually(int x, int y, unsigned long rgb) {
        return WaitFor([&] { return shown(x, y) == rgb; });
    }

    // Fills the window's back buffer with what no frame draws, as a driver may leave it after
    // a swap (its contents are undefined then).
    void spoilBackBuffer() {
        device().makeCurrent();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDisable(GL_SCISSOR_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(1, 0, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glFinish();
        // The engine's device binds its own framebuffers again at the next frame.
    }

    SDL_Window* window = nullptr;
    Display* display = nullptr;
    Window xWindow = 0;
    CD3D11Graphics graphics;
    CShaderD3D11 shaders;
    CD3D11Texture textures;
    CD3D11Sprite sprite;
};

TEST_F(WindowBackBufferTest, SingleSampledFramesAreDrawnStraightIntoTheWindow) {
    platform::GpuSwapChain* chain = graphics.swapChain();
    ASSERT_NE(chain, nullptr);
    const D3D11RenderTarget* main = graphics.renderTargets().target(L"Main");
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->texture, chain->backBuffer()) << "\"Main\" keeps its name for the back buffer";
    for (int k = 0; k < 3; ++k) {
        frame(Color(255, 0, 0, 255));
    }
    EXPECT_TRUE(showsEventually(15, 15, 0xFF0000));
    EXPECT_TRUE(showsEventually(W - 1, H - 1, 0xFAFAFA));
    const auto* back = dynamic_cast<const platform::GlTexture*>(main->texture);
    ASSERT_NE(back, nullptr);
    if (singleSampled()) {
        EXPECT_TRUE(back->window) << "\"Main\" is the window's own back buffer";
        ASSERT_NE(graphics.renderTargets().depthStencil(L"Main"), nullptr);
        EXPECT_EQ(graphics.renderTargets().depthStencil(L"Main")->texture, chain->depthStencilBuffer());
        EXPECT_EQ(device().windowCopies(), 0u) << "no frame was copied into the window";
    } else {
        EXPECT_FALSE(back->window) << "a multisampled frame has a buffer of its own";
        EXPECT_EQ(chain->depthStencilBuffer(), nullptr);
        EXPECT_GT(device().windowCopies(), 0u) << "the multisampled frame is resolved into the window";
    }
}

TEST_F(WindowBackBufferTest, ScreenshotsGiveTheShownFrameEvenWhenItWasNotDrawnAgain) {
    struct Case {
        const char* name;
        bool spoil; // the back buffer holds something else once the frame was presented
    };
    for (const Case c : {Case{"back buffer kept", false}, Case{"back buffer spoilt after the swap", true}}) {
        SCOPED_TRACE(c.name);
        // The first frame after a change of the batch's state is drawn whatever it records.
        frame(Color(0, 255, 0, 255));
        frame(Color(0, 255, 0, 255));
        ASSERT_TRUE(showsEventually(15, 15, 0x00FF00));
        if (c.spoil) {
            spoilBackBuffer();
        }
        const std::uint64_t presented = graphics.unchangedFrames().presentedCount();
        const std::uint64_t skipped = graphics.unchangedFrames().skippedCount();
        frame(Color(0, 255, 0, 255), true); // the same frame: not drawn, not presented
        EXPECT_EQ(graphics.unchangedFrames().presentedCount(), presented);
        EXPECT_EQ(graphics.unchangedFrames().skippedCount(), skipped + 1);
        const Image& shot = graphics.getCapturedScreen();
        ASSERT_EQ(shot.width(), static_cast<std::uint32_t>(W));
        ASSERT_EQ(shot.height(), static_cast<std::uint32_t>(H));
        EXPECT_EQ(shot[15][15], Color(0, 255, 0, 255));
        EXPECT_EQ(shot[0][0], Color(20, 40, 60, 255));
        EXPECT_EQ(shot[H - 1][W - 1], Color(250, 250, 250, 255));
        EXPECT_TRUE(showsEventually(15, 15, 0x00FF00)) << "the screen still shows the frame";
        // A changed frame is drawn and presented again, and captured as shown.
        frame(Color(0, 0, 255, 255), true);
        EXPECT_EQ(graphics.unchangedFrames().presentedCount(), presented + 1);
        EXPECT_EQ(graphics.getCapturedScreen()[15][15], Color(0, 0, 255, 255));
        EXPECT_TRUE(showsEventually(15, 15, 0x0000FF));
    }
}

TEST_F(WindowBackBufferTest, ResizedWindowIsDrawnWhole) {
    frame(Color(255, 0, 0, 255));
    constexpr int NewW = 200;
    constexpr int NewH = 90;
    SDL_SetWindowSize(window, NewW, NewH);
    ASSERT_TRUE(WaitFor([&] {
        XWindowAttributes a{};
        int w = 0;
        int h = 0;
        SDL_GL_GetDrawableSize(window, &w, &h);
        return XGetWindowAttributes(display, xWindow, &a) && a.width == NewW && a.height == NewH && w == NewW &&
            h == NewH;
    })) << "the window did not take its new size";
    ASSERT_TRUE(graphics.ResizeBuffer(NewW, NewH));
    const D3D11RenderTarget* main = graphics.renderTargets().target(L"Main");
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->width, NewW);
    EXPECT_EQ(main->height, NewH);
    EXPECT_EQ(dynamic_cast<const platform::GlTexture&>(*main->texture).window, singleSampled());
    Graphics::SetBackground(Color(20, 40, 60, 255));
    Graphics2D::DrawRect(RectF{10, 10, 30, 20}, Color(255, 255, 0, 255));
    Graphics2D::DrawRect(RectF{NewW - 1, NewH - 1, 1, 1}, Color(250, 250, 250, 255));
    ASSERT_TRUE(graphics.render());
    graphics.requestScreenshot(std::wstring());
    ASSERT_TRUE(graphics.present());
    const Image& shot = graphics.getCapturedScreen();
    ASSERT_EQ(shot.width(), static_cast<std::uint32_t>(NewW));
    ASSERT_EQ(shot.height(), static_cast<std::uint32_t>(NewH));
    EXPECT_EQ(shot[15][15], Color(255, 255, 0, 255));
    EXPECT_EQ(shot[NewH - 1][NewW - 1], Color(250, 250, 250, 255));
    EXPECT_EQ(shot[NewH - 2][NewW - 2], Color(20, 40, 60, 255));
    EXPECT_TRUE(showsEventually(15, 15, 0xFFFF00));
    EXPECT_TRUE(showsEventually(NewW - 1, NewH - 1, 0xFAFAFA));
    EXPECT_TRUE(showsEventually(NewW - 2, NewH - 2, 0x14283C));
    if (singleSampled()) {
        EXPECT_EQ(device().windowCopies(), 0u);
    }
}

} // namespace
} // namespace orb
