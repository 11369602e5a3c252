// Text drawn through the 2D batch with the glyph atlas, read back from the back buffer and
// compared with the same text blended into a picture on the CPU (which the unit tests check
// against FreeType).

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "Graphics/CD3D11Graphics.hpp"
#include "Graphics/CD3D11Sprite.hpp"
#include "Graphics/CD3D11Texture.hpp"
#include "Graphics/CShaderD3D11.hpp"
#include "Graphics/Font/CFont.hpp"
#include "Graphics/GraphicsAccess.hpp"
#include "Orbel/Graphics.hpp"

namespace orb {
namespace {

constexpr int W = 320;
constexpr int H = 240;

class FontPixelTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::current_path(ORB_BIN_DIR);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
        window = SDL_CreateWindow("fonts", 0, 0, W, H, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        InstallGraphicsSubsystems(&graphics, &shaders, &textures, &sprite);
        ASSERT_TRUE(graphics.init(window, W, H, true));
        ASSERT_TRUE(fonts.init());
        Graphics::SetBackground(Background);
        graphics.clear();
    }
    void TearDown() override { InstallGraphicsSubsystems(nullptr, nullptr, nullptr, nullptr); }

    const Image& frame() {
        EXPECT_TRUE(graphics.render());
        graphics.requestScreenshot(std::wstring());
        EXPECT_TRUE(graphics.present());
        return graphics.getCapturedScreen();
    }

    // The frame must show exactly what blending the text into a picture of the background gives,
    // give or take the rounding of the GPU's blend.
    void expectFrameShows(const Image& frame, const Image& expected) {
        ASSERT_EQ(frame.width(), expected.width());
        ASSERT_EQ(frame.height(), expected.height());
        int inked = 0;
        int wrong = 0;
        for (std::uint32_t y = 0; y < expected.height(); ++y) {
            for (std::uint32_t x = 0; x < expected.width(); ++x) {
                const Color want = expected[y][x];
                const Color got = frame[y][x];
                inked += !(want == Background);
                const bool close =
                    std::abs(want.r - got.r) <= 2 && std::abs(want.g - got.g) <= 2 && std::abs(want.b - got.b) <= 2;
                if (!close && ++wrong <= 5) {
                    ADD_FAILURE() << "pixel " << x << "," << y << ": want " << int(want.r) << "," << int(want.g) << ","
                                  << int(want.b) << " got " << int(got.r) << "," << int(got.g) << "," << int(got.b);
                }
            }
        }
        EXPECT_EQ(wrong, 0);
        EXPECT_GT(inked, 100) << "the text should cover some pixels";
    }

    Image reference(std::uint32_t id, const std::wstring& text, Point pos, Color ink) {
        Image image(W, H, Background);
        fonts.drawToImage(id, image, text, pos, 1.0, ink);
        return image;
    }

    static constexpr Color Background{20, 30, 40, 255};
    SDL_Window* window = nullptr;
    CD3D11Graphics graphics;
    CShaderD3D11 shaders;
    CD3D11Texture textures;
    CD3D11Sprite sprite;
    CFont fonts;
};

TEST_F(FontPixelTest, JapaneseAndLatinTextMatchesTheBlendedPicture) {
    const std::uint32_t id = fonts.createFont(L"UmePlus P Gothic", 15);
    ASSERT_NE(id, 0u);
    const std::wstring text = L"日本語のかなカナ\nAgj|漢字\t表示";
    const Color ink(250, 240, 100, 255);
    const RectF covered = fonts.draw(id, text, Vec2{12, 9}, 1.0, ink);
    EXPECT_EQ(covered.h, 60);
    expectFrameShows(frame(), reference(id, text, Point{12, 9}, ink));
}

TEST_F(FontPixelTest, TranslucentInkAndTheMPlusFace) {
    const std::uint32_t id = fonts.createFont(L"M+ 1p bold", 20);
    ASSERT_NE(id, 0u);
    const std::wstring text = L"フォント Font 123";
    const Color ink(255, 255, 255, 160);
    fonts.draw(id, text, Vec2{5, 100}, 1.0, ink);
    expectFrameShows(frame(), reference(id, text, Point{5, 100}, ink));
}

TEST_F(FontPixelTest, TextIsStillRightAfterTheAtlasGrowsFrom160To240) {
    const std::uint32_t id = fonts.createFont(L"UmePlus P Gothic", 15);
    ASSERT_TRUE(fonts.preload(id, L"ABC"));
    auto font = fonts.findForTesting(id);
    ASSERT_EQ(font->layout.height(), 160);
    std::wstring ideographs;
    for (int i = 0; i < 300; ++i) {
        ideographs += static_cast<wchar_t>(0x4E00 + i);
    }
    // One text that does not fit: the atlas grows while it is drawn.
    const std::wstring text = ideographs.substr(0, 10) + L"\n" + ideographs.substr(10);
    fonts.draw(id, text, Vec2{0, 0}, 1.0, Color(255, 255, 255, 255));
    EXPECT_EQ(font->layout.height(), 240);
    expectFrameShows(frame(), reference(id, text, Point{0, 0}, Color(255, 255, 255, 255)));
    // Glyphs cached before the growth are made again in the new atlas.
    graphics.clear();
    fonts.draw(id, L"ABC 一丁", Vec2{30, 50}, 1.0, Color(255, 255, 255, 255));
    expectFrameShows(frame(), reference(id, L"ABC 一丁", Point{30, 50}, Color(255, 255, 255, 255)));
}

TEST_F(FontPixelTest, NullFontDrawsWhenCreationFails) {
    const std::uint32_t refused = fonts.createFont(L"", 15);
    ASSERT_EQ(refused, 0u);
    const std::wstring text = L"既定のフォント";
    fonts.draw(refused, text, Vec2{8, 8}, 1.0, Color(255, 255, 255, 255));
    expectFrameShows(frame(), reference(refused, text, Point{8, 8}, Color(255, 255, 255, 255)));
}

TEST_F(FontPixelTest, GlyphRegionDrawsTheGlyphFromTheAtlas) {
    const std::uint32_t id = fonts.createFont(L"UmePlus P Gothic", 24);
    const TextureRegion region = fonts.getGlyphRegion(id, U'字');
    ASSERT_GT(region.width, 0.0);
    region.draw(40, 40, Color(255, 255, 255, 255));
    // The same glyph drawn as text at the line start has its bitmap at (x, y + ascent − top).
    auto font = fonts.findForTesting(id);
    const GlyphInfo& info = font->glyphs.at(U'字');
    expectFrameShows(frame(), reference(id, L"字", Point{40, 40 - info.verticalOffset}, Color(255, 255, 255, 255)));
}

} // namespace
} // namespace orb
