// A vertex and pixel shader pair that each compile but do not link together, drawn with
// OpenGL on the virtual display: the draw that needs the pair reports it in the log once,
// naming both shaders, and the other pairs keep drawing.

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "Graphics/CD3D11Graphics.hpp"
#include "Graphics/CD3D11Sprite.hpp"
#include "Graphics/CD3D11Texture.hpp"
#include "Graphics/CShaderD3D11.hpp"
#include "Graphics/GraphicsAccess.hpp"
#include "Orbel/Graphics.hpp"
#include "Orbel/Log.hpp"
#include "Orbel/Text.hpp"
#include "Orbel/Texture.hpp"
#include "runtime/TestEngine.hpp"

namespace orb {
namespace {

namespace fs = std::filesystem;

// The sprite pixel shader with its texture coordinate declared as vec3 while the sprite vertex
// shader writes a vec2: each compiles, the two do not link.
constexpr const char* kMismatchedSpritePixelShader = R"(#version 330 core
uniform sampler2D Texture0;
in vec3 vTexCoord;
in vec4 vColor;
out vec4 FragColor;
void main() {
    FragColor = texture(Texture0, vTexCoord.xy) * vColor;
}
)";

class ShaderLink : public ::testing::Test {
protected:
    static constexpr int W = 64;
    static constexpr int H = 48;

    // Starts graphics on a copy of the shipped shaders, with the sprite pixel shader replaced by
    // one that does not link with its vertex shader when asked.
    void start(bool breakSprite) {
        fs::current_path(ORB_SOURCE_DIR); // the circle texture
        folder = fs::temp_directory_path() / ("orb_shader_link_" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::copy(fs::path(ORB_SOURCE_DIR) / "engine/shaders/d3d11", folder);
        if (breakSprite) {
            std::ofstream(folder / "Sprite.ps", std::ios::binary | std::ios::trunc) << kMismatchedSpritePixelShader;
        }

        auto logger = std::make_unique<test::RecordingLogger>();
        log = logger.get();
        OrbelEngineAccess::logger(engine) = std::move(logger);

        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
        window = SDL_CreateWindow("shader link", 0, 0, W, H, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        shaders.setFolder(folder.wstring() + L"/");
        shaders.setPreloadOverride(true); // every shader compiles on its own
        InstallGraphicsSubsystems(&graphics, &shaders, &textures, &sprite);
        ASSERT_TRUE(graphics.init(window, W, H, true));
    }
    void TearDown() override {
        InstallGraphicsSubsystems(nullptr, nullptr, nullptr, nullptr);
        fs::remove_all(folder);
    }

    // The failure entries that report a pair that does not link.
    std::vector<std::wstring> linkFailures() {
        std::vector<std::wstring> found;
        for (const std::wstring& text : log->at(LogLevel::Fail)) {
            if (text.find(L"のリンクに失敗しました。") != std::wstring::npos) {
                found.push_back(text);
            }
        }
        return found;
    }

    fs::path folder;
    OrbelEngine engine;
    test::RecordingLogger* log = nullptr;
    SDL_Window* window = nullptr;
    // In the engine's slot order, destroyed in reverse.
    CD3D11Graphics graphics;
    CShaderD3D11 shaders;
    CD3D11Texture textures;
    CD3D11Sprite sprite;
};

TEST_F(ShaderLink, PairThatDoesNotLinkIsLoggedOnceNamingBothShaders) {
    start(true);
    if (HasFatalFailure()) {
        return;
    }
    EXPECT_TRUE(log->at(LogLevel::Fail).empty()) << "each shader compiles on its own";

    // Shapes use another pair, which links.
    graphics.clear();
    Graphics2D::DrawRect(RectF{0, 0, 8, 8}, Color(255, 255, 255, 255));
    ASSERT_TRUE(graphics.render());
    ASSERT_TRUE(graphics.present());
    EXPECT_TRUE(linkFailures().empty());

    Image picture(2, 2);
    picture.fill(Color(255, 0, 0, 255));
    DynamicTexture texture(picture);
    for (int frame = 0; frame < 2; ++frame) {
        graphics.clear();
        texture.draw(10, 10);
        ASSERT_TRUE(graphics.render());
        ASSERT_TRUE(graphics.present());
    }
    const std::vector<std::wstring> failures = linkFailures();
    ASSERT_EQ(failures.size(), 1u) << "reported once, not every frame";
    EXPECT_EQ(failures[0].rfind(L"頂点シェーダ: Sprite とピクセルシェーダ: Sprite のリンクに失敗しました。", 0), 0u)
        << WideToNarrow(failures[0]);
    EXPECT_NE(failures[0].find(L"vTexCoord"), std::wstring::npos) << "the driver's reason follows";
}

// Every pair the 2D batch draws with links: shapes, textures and text from an alpha atlas, and
// the stencil variants of shapes and textures.
TEST_F(ShaderLink, ShippedPairsOfTheBatchLink) {
    start(false);
    if (HasFatalFailure()) {
        return;
    }
    Graphics::SetBackground(Color(0, 0, 0, 255));
    graphics.clear();
    Graphics2D::DrawRect(RectF{0, 0, 8, 8}, Color(255, 255, 255, 255));
    Image picture(2, 2);
    picture.fill(Color(255, 0, 0, 255));
    DynamicTexture texture(picture);
    texture.draw(10, 10);
    DynamicTexture atlas(4, 4, DXGI_FORMAT_A8_UNORM);
    std::uint8_t glyph[16];
    std::fill(std::begin(glyph), std::end(glyph), 16);
    ASSERT_TRUE(textures.MapFont(atlas, Rect{0, 0, 4, 4}, glyph, 0));
    sprite.drawTexturedRect(atlas, FloatRect{20, 20, 24, 24}, FloatRect{0, 0, 1, 1}, Color(0, 255, 0, 255));
    // The stencil variants of shapes and sprites.
    Graphics2D::SetStencilState(StencilState{true, true, D3D11_STENCIL_OP_KEEP, D3D11_COMPARISON_ALWAYS});
    Graphics2D::DrawRect(RectF{40, 0, 8, 8}, Color(255, 255, 255, 255));
    texture.draw(40, 20);
    Graphics2D::SetStencilState(StencilState{});
    ASSERT_TRUE(graphics.render());
    graphics.requestScreenshot(std::wstring());
    ASSERT_TRUE(graphics.present());
    EXPECT_TRUE(log->at(LogLevel::Fail).empty()) << WideToNarrow(log->at(LogLevel::Fail).front());
    const Image& frame = graphics.getCapturedScreen();
    ASSERT_EQ(frame.width(), static_cast<std::uint32_t>(W));
    EXPECT_EQ(frame[4][4], Color(255, 255, 255, 255));
    EXPECT_EQ(frame[10][10], Color(255, 0, 0, 255));
    EXPECT_EQ(frame[22][22], Color(0, 255, 0, 255));
}

} // namespace
} // namespace orb
