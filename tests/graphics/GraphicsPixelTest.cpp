// Frames drawn on the virtual display with OpenGL and read back from the back buffer.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "Graphics/CD3D11Graphics.hpp"
#include "Graphics/CD3D11Sprite.hpp"
#include "Graphics/CD3D11Texture.hpp"
#include "Graphics/CShaderD3D11.hpp"
#include "Graphics/GraphicsAccess.hpp"
#include "Orbel/Graphics.hpp"
#include "Orbel/Texture.hpp"
#include "Platform/GpuPlatform.hpp"

namespace orb {
namespace {

// Draws small scenes on a hidden window and compares single pixels of the captured frame with
// colours worked out by hand. Each test gets a new window and its own four subsystem objects,
// installed in shared slots before graphics is initialised and taken out again at tear-down. A
// test typically sets the background, clears, records shapes or sprites, then has the frame
// rendered, captured and presented before reading pixels as image[row][column]. Other tests change
// the size or screen mode first, decode the written screenshot, or destroy the window under the
// swap chain.
class PixelTest : public ::testing::Test {
protected:
    static constexpr int W = 160;
    static constexpr int H = 120;

    // A failed ASSERT here ends the set-up and googletest skips the test body, so tests can rely
    // on a working window and graphics.
    void SetUp() override {
        std::filesystem::current_path(ORB_SOURCE_DIR);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        // SDL reads GL attributes when it creates a window, so this has to come before
        // SDL_CreateWindow.
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
        window = SDL_CreateWindow("pixels", 0, 0, W, H, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        InstallGraphicsSubsystems(&graphics, &shaders, &textures, &sprite);
        ASSERT_TRUE(graphics.init(window, W, H, true));
    }
    // Runs while the fixture's members are still alive, so the slots are emptied before the
    // objects they point to are destroyed.
    void TearDown() override { InstallGraphicsSubsystems(nullptr, nullptr, nullptr, nullptr); }

    // Renders what was recorded and returns the captured frame.
    const Image& frame() {
        // EXPECT rather than ASSERT, because ASSERT can only be used in functions returning void.
        // The screenshot is requested before present(), which is the call that fulfils it.
        EXPECT_TRUE(graphics.render());
        graphics.requestScreenshot(std::wstring());
        EXPECT_TRUE(graphics.present());
        return graphics.getCapturedScreen();
    }

    SDL_Window* window = nullptr;
    // Declared in the engine's slot order so that they are destroyed in reverse.
    CD3D11Graphics graphics;
    CShaderD3D11 shaders;
    CD3D11Texture textures;
    CD3D11Sprite sprite;
};

TEST_F(PixelTest, BackgroundColourClearsTheFrame) {
    Graphics::SetBackground(Color(128, 128, 128, 255));
    graphics.clear();
    const Image& image = frame();
    ASSERT_EQ(image.width(), static_cast<std::uint32_t>(W));
    EXPECT_EQ(image[0][0], Color(128, 128, 128, 255));
    // The corner opposite to [0][0], so the clear is seen to reach both ends of the frame.
    EXPECT_EQ(image[H - 1][W - 1], Color(128, 128, 128, 255));
}

TEST_F(PixelTest, PointSampledScaleGivesHardSquares) {
    Graphics::SetBackground(Color(0, 0, 0, 255));
    graphics.clear();
    Image picture(2, 2);
    picture[0][0] = Color(255, 0, 0, 255);
    picture[0][1] = Color(0, 255, 0, 255);
    picture[1][0] = Color(0, 0, 255, 255);
    picture[1][1] = Color(255, 255, 0, 255);
    DynamicTexture texture(picture);
    // Point filtering takes one texel for each pixel, so the edges between squares stay hard and
    // colours can be compared exactly.
    Graphics2D::SetSamplerState(SamplerState{D3D11_FILTER_MIN_MAG_MIP_POINT, D3D11_TEXTURE_ADDRESS_WRAP, 0});
    // drawAt centres the picture: 2 texels times 4 is 8 pixels, so the left edge is 40 - 4 = 36
    // and the top is 30 - 4 = 26.
    const RectF covered = texture.scale(4).drawAt(40, 30);
    EXPECT_EQ(covered, (RectF{36, 26, 8, 8}));
    const Image& image = frame();
    for (int y = 26; y < 34; ++y) {
        for (int x = 36; x < 44; ++x) {
            // Integer division maps four pixels to one texel: x = 39 gives 3 / 4 = 0, x = 40 gives
            // 4 / 4 = 1.
            EXPECT_EQ(image[y][x], picture[(y - 26) / 4][(x - 36) / 4]) << x << "," << y;
        }
    }
    // The row just above the picture and, next, the column just right of it keep the background:
    // 36 + 8 = 44 is already outside.
    EXPECT_EQ(image[25][36], Color(0, 0, 0, 255));
    EXPECT_EQ(image[26][44], Color(0, 0, 0, 255));
}

TEST_F(PixelTest, ShapesCoverTheirPixelsAndBlend) {
    Graphics::SetBackground(Color(0, 0, 0, 255));
    graphics.clear();
    Graphics2D::DrawRect(RectF{10, 10, 20, 5}, Color(255, 255, 255, 255));
    // Alpha 128 over black should leave red at 255 * 128 / 255 = 128; the check below allows one
    // step for rounding.
    Graphics2D::DrawRect(RectF{50, 50, 10, 10}, Color(255, 0, 0, 128));
    const Image& image = frame();
    EXPECT_EQ(image[10][10], Color(255, 255, 255, 255));
    // Last pixel inside: x runs from 10 to 29 and y from 10 to 14. The three checks after it are
    // the first pixels below, above and to the right.
    EXPECT_EQ(image[14][29], Color(255, 255, 255, 255));
    EXPECT_EQ(image[15][10], Color(0, 0, 0, 255));
    EXPECT_EQ(image[9][10], Color(0, 0, 0, 255));
    EXPECT_EQ(image[10][30], Color(0, 0, 0, 255));
    const Color blended = image[55][55];
    EXPECT_NEAR(blended.r, 128, 1);
    EXPECT_EQ(blended.g, 0);
}

TEST_F(PixelTest, NullTextureDrawsYellow) {
    graphics.clear();
    Texture empty;
    empty.scale(1.0).draw(0, 0); // an empty texture has no size: draw a region of it instead
    // Covers pixels 20 to 27 both ways, so (24, 24) lies inside.
    TextureRegion(empty, FloatRect{0, 0, 1, 1}, 8, 8).draw(20, 20);
    const Image& image = frame();
    EXPECT_EQ(image[24][24], Color(255, 255, 0, 255));
}

TEST_F(PixelTest, TextDrawsSampleTheAlphaAtlas) {
    Graphics::SetBackground(Color(0, 0, 0, 255));
    graphics.clear();
    DynamicTexture atlas(4, 4, DXGI_FORMAT_A8_UNORM);
    std::uint8_t glyph[16];
    std::fill(std::begin(glyph), std::end(glyph), 16);
    // One byte for each of the 4 x 4 texels, all 16. The opaque green expected below only comes
    // out over black if that value is turned into full coverage.
    ASSERT_TRUE(textures.MapFont(atlas, Rect{0, 0, 4, 4}, glyph, 0));
    sprite.drawTexturedRect(atlas, FloatRect{60, 60, 68, 68}, FloatRect{0, 0, 1, 1}, Color(0, 255, 0, 255));
    sprite.drawTexturedRect(atlas, FloatRect{80, 60, 88, 68}, FloatRect{0, 0, 1, 1}, Color(0, 0, 255, 128));
    const Image& image = frame();
    EXPECT_EQ(image[64][64], Color(0, 255, 0, 255));
    // Full coverage times the tint's alpha of 128 leaves blue near 128 over black.
    EXPECT_NEAR(image[64][84].b, 128, 1);
}

TEST_F(PixelTest, ResizeRebuildsTargetsAndKeepsColours) {
    Graphics::SetBackground(Color(10, 200, 30, 255));
    ASSERT_TRUE(graphics.ResizeBuffer(100, 80));
    EXPECT_EQ(graphics.getRenderTargetSize(), (Size{100, 80}));
    // The G-buffer comes with the first frame whose render hooks ask for the deferred passes.
    EXPECT_EQ(graphics.renderTargets().target(L"G-Buffer.Albedo"), nullptr);
    // The hook does nothing; having one set is enough to make render() create the G-buffer, now at
    // the new width. It is removed again before the frame that is checked.
    graphics.setRenderHook([](std::uintptr_t) {}, 0, 0);
    ASSERT_TRUE(graphics.render());
    graphics.setRenderHook(nullptr, 0, 0);
    ASSERT_NE(graphics.renderTargets().target(L"G-Buffer.Albedo"), nullptr);
    EXPECT_EQ(graphics.renderTargets().target(L"G-Buffer.Albedo")->width, 100);
    graphics.clear();
    Graphics2D::DrawRect(RectF{99, 79, 1, 1}, Color(255, 255, 255, 255));
    const Image& image = frame();
    ASSERT_EQ(image.width(), 100u);
    ASSERT_EQ(image.height(), 80u);
    EXPECT_EQ(image[0][0], Color(10, 200, 30, 255));
    EXPECT_EQ(image[79][99], Color(255, 255, 255, 255)); // the viewport spans the new size
}

// Size and first pixel of a picture file as Pillow decodes it, e.g. "4x3 10,20,30,255".
std::string DecodeWithPillow(const std::filesystem::path& file) {
    // Converting to RGBA gives four channels whatever the file stores, so the printed text always
    // has the same form.
    const std::string command =
        "/usr/bin/python3 -c \"import sys; from PIL import Image; im = Image.open(sys.argv[1]).convert('RGBA'); "
        "print('%dx%d %s' % (im.size[0], im.size[1], ','.join(map(str, im.getpixel((0, 0))))))\" '" +
        file.string() + "'";
    std::string out;
    // If the pipe cannot be opened or the script prints nothing, the result stays empty and cannot
    // match the expected text.
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (fgets(buffer, sizeof buffer, pipe)) {
            out += buffer;
        }
        pclose(pipe);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) {
        out.pop_back();
    }
    return out;
}

TEST_F(PixelTest, ScreenshotFileHoldsThePresentedFrame) {
    Graphics::SetBackground(Color(200, 100, 50, 255));
    graphics.clear();
    // A single blue pixel in the top left corner: a file written upside down or mirrored would
    // show the background there instead.
    Graphics2D::DrawRect(RectF{0, 0, 1, 1}, Color(0, 0, 255, 255));
    // The process id keeps test processes running at the same time from sharing a file.
    const std::filesystem::path shot =
        std::filesystem::temp_directory_path() / ("orb_pixel_shot_" + std::to_string(::getpid()) + ".png");
    // Removes any leftover, so that the file existing later proves this present() wrote it.
    std::filesystem::remove(shot);
    ASSERT_TRUE(graphics.render());
    graphics.requestScreenshot(shot.wstring());
    ASSERT_TRUE(graphics.present());
    ASSERT_TRUE(std::filesystem::exists(shot));
    EXPECT_EQ(DecodeWithPillow(shot), "160x120 0,0,255,255");
    EXPECT_EQ(graphics.getCapturedScreen()[H - 1][W - 1], Color(200, 100, 50, 255));
    std::filesystem::remove(shot);
}

TEST_F(PixelTest, ScreenModeChangeRebuildsTargetsAndViewport) {
    const std::vector<Size> sizes = graphics.getFullscreenResolutions();
    ASSERT_FALSE(sizes.empty()) << "the display offers no mode";
    const Size size = sizes.front();
    Graphics::SetBackground(Color(10, 200, 30, 255));
    // Set before the mode change to check below that the rebuilt targets keep their clear colours.
    graphics.setClearColor(L"G-Buffer.Normal", ColorF(0.1, 0.2, 0.3, 0.4));

    // A width one more than the listed mode's is expected to be refused, with the render target
    // left at its old size.
    EXPECT_FALSE(graphics.changeScreenMode(false, size.width + 1, size.height));
    EXPECT_EQ(graphics.getRenderTargetSize(), (Size{W, H}));

    ASSERT_TRUE(graphics.changeScreenMode(false, size.width, size.height));
    EXPECT_EQ(graphics.getRenderTargetSize(), size);
    graphics.setRenderHook([](std::uintptr_t) {}, 0, 0); // a frame that uses every target
    ASSERT_TRUE(graphics.render());
    graphics.setRenderHook(nullptr, 0, 0);
    for (const wchar_t* name : {L"Main", L"G-Buffer.Albedo", L"LightAccumulation", L"Finalized"}) {
        const D3D11RenderTarget* target = graphics.renderTargets().target(name);
        ASSERT_NE(target, nullptr);
        EXPECT_EQ(target->width, size.width);
        EXPECT_EQ(target->height, size.height);
    }
    EXPECT_EQ(*graphics.renderTargets().clearColor(L"G-Buffer.Normal"), ColorF(0.1, 0.2, 0.3, 0.4));

    graphics.clear();
    // Fills only the last pixel of the new size. It lands there, with its diagonal neighbour
    // untouched, only if the viewport matches the new targets.
    Graphics2D::DrawRect(RectF{static_cast<double>(size.width - 1), static_cast<double>(size.height - 1), 1, 1},
                         Color(255, 255, 255, 255));
    const Image& image = frame();
    ASSERT_EQ(image.width(), static_cast<std::uint32_t>(size.width));
    ASSERT_EQ(image.height(), static_cast<std::uint32_t>(size.height));
    EXPECT_EQ(image[0][0], Color(10, 200, 30, 255));
    EXPECT_EQ(image[size.height - 1][size.width - 1], Color(255, 255, 255, 255));
    EXPECT_EQ(image[size.height - 2][size.width - 2], Color(10, 200, 30, 255));
}

// At shutdown the window is destroyed before the graphics subsystem, whose end leaves full
// screen: the swap chain must not hand SDL the window it was made on once that is gone.
TEST_F(PixelTest, SwapChainOutlivingItsWindowLeavesFullScreenAndShowsNothing) {
    platform::GpuSwapChain* chain = graphics.swapChain();
    ASSERT_NE(chain, nullptr);
    // From here on the chain has no window: leaving full screen must still succeed, while entering
    // it or resizing must fail and present() must report Occluded.
    SDL_DestroyWindow(window);
    window = nullptr;
    EXPECT_TRUE(chain->setFullscreenState(false));
    EXPECT_FALSE(chain->isFullscreen());
    EXPECT_FALSE(chain->setFullscreenState(true)) << "no window to show full screen";
    EXPECT_FALSE(chain->resizeTarget(platform::DisplayMode{W, H}));
    EXPECT_EQ(chain->present(1), platform::PresentResult::Occluded);
    // The subsystem's own end (at tear-down) leaves full screen on the same swap chain.
}

} // namespace
} // namespace orb
