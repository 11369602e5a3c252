// Square sprites of whole pixels go out of the 2D batch as points: drawn with OpenGL on the
// virtual display, every pixel must be what the same frame drawn as triangles gives
// (ORB_GL_NO_POINT_SPRITES=1), into "Main" single-sampled and multisampled and into an off-screen
// target.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "Graphics/CD3D11Graphics.hpp"
#include "Graphics/CD3D11Sprite.hpp"
#include "Graphics/CD3D11Texture.hpp"
#include "Graphics/CShaderD3D11.hpp"
#include "Graphics/GraphicsAccess.hpp"
#include "Graphics/RenderTargets.hpp"
#include "Orbel/Graphics.hpp"
#include "Orbel/Texture.hpp"

namespace orb {
namespace {

constexpr int W = 160;
constexpr int H = 120;
constexpr int AtlasWidth = 12; // not a power of two: texture coordinates are not exact in float
constexpr int AtlasHeight = 10;

struct Lcg {
    std::uint32_t state;
    std::uint32_t next() {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    }
};

// Every texel a colour of its own, some of them partly transparent.
Image AtlasPicture() {
    Image image(AtlasWidth, AtlasHeight);
    Lcg random{4242};
    for (int y = 0; y < AtlasHeight; ++y) {
        for (int x = 0; x < AtlasWidth; ++x) {
            const std::uint32_t c = random.next();
            image[y][x] = Color(static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(c >> 8),
                                static_cast<std::uint8_t>(c >> 16), (x + y) % 3 == 0 ? 160 : 255);
        }
    }
    return image;
}

// The part of the atlas from texel (x, y), w × h texels, drawn over side × side pixels.
TextureRegion Part(const Texture& atlas, int x, int y, int w, int h, double side) {
    const float l = static_cast<float>(x) / AtlasWidth;
    const float t = static_cast<float>(y) / AtlasHeight;
    const float r = static_cast<float>(x + w) / AtlasWidth;
    const float b = static_cast<float>(y + h) / AtlasHeight;
    return TextureRegion(atlas, FloatRect{l, t, r, b}, side, side);
}

TextureRegion Flipped(const TextureRegion& region, bool across, bool down) {
    FloatRect uv = region.uv;
    if (across) {
        std::swap(uv.left, uv.right);
    }
    if (down) {
        std::swap(uv.top, uv.bottom);
    }
    return TextureRegion(region.texture, uv, region.width, region.height);
}

// Sprites that go out as points and sprites beside them that cannot, in one frame: sizes odd and
// even, texels shown one to one and magnified, flipped, tinted and blended, overlapping in draw
// order with shapes between them, at whole, half and quarter positions, partly outside the
// target, under a moved and a scaled transform, and more small sprites than one batch holds.
void DrawScene(const Texture& atlas) {
    Graphics2D::SetBlendState(BlendState{true, D3D11_BLEND_SRC_ALPHA, D3D11_BLEND_INV_SRC_ALPHA, D3D11_BLEND_OP_ADD});
    Graphics2D::SetSamplerState(SamplerState{D3D11_FILTER_MIN_MAG_MIP_POINT, D3D11_TEXTURE_ADDRESS_WRAP, 0});
    const Color tints[] = {Color(255, 255, 255, 255), Color(255, 128, 64, 255), Color(90, 200, 255, 200),
                           Color(255, 255, 255, 100)};
    double x = 2;
    for (int side : {1, 2, 3, 4, 5, 7, 8, 10}) {
        const int texels = side > AtlasHeight ? AtlasHeight : side;
        Part(atlas, 0, 0, texels, texels, side).draw(x, 2, tints[side % 4]);
        Part(atlas, 1, 0, 1, 1, side).draw(x, 14, tints[(side + 1) % 4]); // one texel magnified
        Flipped(Part(atlas, 2, 1, texels, texels, side), true, false).draw(x, 26, tints[(side + 2) % 4]);
        Flipped(Part(atlas, 2, 1, texels, texels, side), false, true).draw(x + 0.5, 38, tints[(side + 3) % 4]);
        Flipped(Part(atlas, 0, 2, texels, texels, side), true, true).draw(x + 0.25, 50.5, tints[side % 4]);
        x += side + 3;
    }
    Part(atlas, 3, 3, 3, 3, 9).draw(4, 64);          // three pixels a texel
    Part(atlas, 4, 4, 2, 4, 8).draw(16, 64);         // four across, two down
    Part(atlas, 5, 1, 6, 6, 3).draw(28, 64);         // texels shrunk: two for a pixel
    Part(atlas, 0, 0, 3, 3, 3).draw(W - 2, 64);      // partly outside the target
    Part(atlas, 0, 0, 3, 3, 3).draw(-1, 70);
    Graphics2D::DrawRect(RectF{6, 66, 20, 4}, Color(0, 255, 0, 128)); // a shape between sprites
    Part(atlas, 6, 6, 4, 4, 4).draw(8, 66, tints[2]);                 // over the shape
    Graphics2D::SetTransform(Vec2{1, 1}, Vec2{40, 60});
    Part(atlas, 1, 1, 5, 5, 5).draw(2, 4, tints[1]);
    Graphics2D::SetTransform(Vec2{2, 2}, Vec2{0, 0});
    Part(atlas, 1, 1, 3, 3, 3).draw(30, 32, tints[0]);
    Graphics2D::SetTransform(Vec2{1, 1}, Vec2{0, 0});
    Graphics2D::SetSamplerState(SamplerState{D3D11_FILTER_MIN_MAG_MIP_LINEAR, D3D11_TEXTURE_ADDRESS_WRAP, 0});
    Part(atlas, 2, 2, 4, 4, 4).draw(70, 64); // blended texels
    Graphics2D::SetSamplerState(SamplerState{D3D11_FILTER_MIN_MAG_MIP_POINT, D3D11_TEXTURE_ADDRESS_CLAMP, 0});
    // More than a batch of points, with a shape in the middle of them.
    Lcg random{777};
    for (int i = 0; i < 10000; ++i) {
        const int side = 1 + static_cast<int>(random.next() % 4);
        const int px = static_cast<int>(random.next() % (W - side));
        const int py = 80 + static_cast<int>(random.next() % (H - 80 - side));
        const int tx = static_cast<int>(random.next() % (AtlasWidth - side));
        const int ty = static_cast<int>(random.next() % (AtlasHeight - side));
        Part(atlas, tx, ty, side, side, side).draw(px, py, tints[random.next() % 4]);
        if (i == 5000) {
            Graphics2D::DrawRect(RectF{40, 90, 30, 20}, Color(255, 0, 255, 180));
        }
    }
}

enum class Target { Main, OffScreen };

struct Way {
    const char* name;
    bool multisampled; // "Main" multisampled (the off-screen target never is)
    Target target;
};

void PrintTo(const Way& way, std::ostream* out) { *out << way.name; }

// One graphics subsystem on a window of its own, made with the environment the case asks for.
class Stage {
public:
    Stage(bool points, bool multisampled) {
        SetVariable("ORB_GL_NO_POINT_SPRITES", points ? nullptr : "1");
        SetVariable("ORB_GL_SOFTWARE_AS_HARDWARE", multisampled ? "1" : nullptr);
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
        window = SDL_CreateWindow("points", 0, 0, W, H, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        InstallGraphicsSubsystems(&graphics, &shaders, &textures, &sprite);
        ready = window != nullptr && graphics.init(window, W, H, true);
    }
    ~Stage() {
        InstallGraphicsSubsystems(nullptr, nullptr, nullptr, nullptr);
        SDL_DestroyWindow(window);
    }

    static void SetVariable(const char* name, const char* value) {
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }

    std::size_t recordedPoints() const {
        std::size_t points = 0;
        for (const SpriteCommand& command : sprite.commands()) {
            if (command.type == SpriteCommandType::Points) {
                points += command.argument & 0xFFFFu;
            }
        }
        return points;
    }

    // Draws what was recorded into the target and reads it back, top row first.
    Image draw(Target target) {
        if (target == Target::Main) {
            EXPECT_TRUE(graphics.render());
            graphics.requestScreenshot(std::wstring());
            EXPECT_TRUE(graphics.present());
            return graphics.getCapturedScreen();
        }
        EXPECT_TRUE(graphics.renderSpritesToFinalized());
        const D3D11RenderTarget* finalized = graphics.renderTargets().target(L"Finalized");
        std::vector<std::uint8_t> rgba;
        if (!finalized || !finalized->texture || !graphics.getContext()->readPixels(*finalized->texture, rgba) ||
            rgba.size() != static_cast<std::size_t>(finalized->width * finalized->height * 4)) {
            ADD_FAILURE() << "the off-screen target could not be read";
            return Image();
        }
        Image image(static_cast<std::uint32_t>(finalized->width), static_cast<std::uint32_t>(finalized->height));
        for (std::uint32_t y = 0; y < image.height(); ++y) {
            for (std::uint32_t x = 0; x < image.width(); ++x) {
                const std::uint8_t* p = &rgba[(y * image.width() + x) * 4];
                image[y][x] = Color(p[0], p[1], p[2], p[3]);
            }
        }
        return image;
    }

    SDL_Window* window = nullptr;
    // Declared in the engine's slot order so that they are destroyed in reverse.
    CD3D11Graphics graphics;
    CShaderD3D11 shaders;
    CD3D11Texture textures;
    CD3D11Sprite sprite;
    bool ready = false;
};

class PointSpriteTest : public ::testing::TestWithParam<Way> {
protected:
    void SetUp() override {
        std::filesystem::current_path(ORB_SOURCE_DIR);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    }
    void TearDown() override {
        Stage::SetVariable("ORB_GL_NO_POINT_SPRITES", nullptr);
        Stage::SetVariable("ORB_GL_SOFTWARE_AS_HARDWARE", nullptr);
    }

    // The scene drawn one way; `points` tells how many sprites went out as points.
    Image drawScene(bool asPoints, std::size_t& points) {
        Stage stage(asPoints, GetParam().multisampled);
        if (!stage.ready) {
            ADD_FAILURE() << "graphics could not start";
            return Image();
        }
        EXPECT_EQ(stage.graphics.sampleCount() > 1, GetParam().multisampled);
        Graphics::SetBackground(Color(20, 40, 60, 255));
        stage.graphics.clear();
        const Texture atlas(AtlasPicture());
        DrawScene(atlas);
        points = stage.recordedPoints();
        return stage.draw(GetParam().target);
    }
};

TEST_P(PointSpriteTest, PointsDrawEveryPixelAsTrianglesDo) {
    std::size_t points = 0;
    const Image asPoints = drawScene(true, points);
    EXPECT_GT(points, 10000u) << "the square sprites of whole pixels did not go out as points";
    std::size_t none = 0;
    const Image asTriangles = drawScene(false, none);
    EXPECT_EQ(none, 0u);
    ASSERT_EQ(asPoints.width(), static_cast<std::uint32_t>(W));
    ASSERT_EQ(asPoints.height(), static_cast<std::uint32_t>(H));
    ASSERT_EQ(asTriangles.width(), asPoints.width());
    ASSERT_EQ(asTriangles.height(), asPoints.height());
    int differing = 0;
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            if (asPoints[y][x] != asTriangles[y][x] && ++differing <= 20) {
                const Color p = asPoints[y][x];
                const Color t = asTriangles[y][x];
                ADD_FAILURE() << "pixel " << x << "," << y << ": points " << int(p.r) << " " << int(p.g) << " "
                              << int(p.b) << " " << int(p.a) << ", triangles " << int(t.r) << " " << int(t.g) << " "
                              << int(t.b) << " " << int(t.a);
            }
        }
    }
    EXPECT_EQ(differing, 0);
}

// A 3 × 3 sprite of three texels magnified once, tinted, at a whole position: each pixel is its
// texel times the tint (channels of 255 or 0 keep the products exact) and nothing around it moves.
TEST_P(PointSpriteTest, OddSquareShowsItsTexelsTimesTheTint) {
    if (GetParam().target != Target::Main) {
        GTEST_SKIP() << "read from \"Main\" only";
    }
    Stage stage(true, GetParam().multisampled);
    ASSERT_TRUE(stage.ready);
    Graphics::SetBackground(Color(0, 0, 0, 255));
    stage.graphics.clear();
    Image picture(3, 3);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) {
            picture[y][x] = Color(x == 0 ? 255 : 0, y == 1 ? 255 : 0, x == 2 ? 255 : 0, 255);
        }
    }
    const Texture texture(picture);
    Graphics2D::SetSamplerState(SamplerState{D3D11_FILTER_MIN_MAG_MIP_POINT, D3D11_TEXTURE_ADDRESS_CLAMP, 0});
    TextureRegion(texture, FloatRect{0, 0, 1, 1}, 3, 3).draw(20, 30, Color(255, 0, 255, 255));
    ASSERT_EQ(stage.recordedPoints(), 1u);
    const Image image = stage.draw(Target::Main);
    ASSERT_EQ(image.width(), static_cast<std::uint32_t>(W));
    for (int y = 28; y < 35; ++y) {
        for (int x = 18; x < 25; ++x) {
            const bool inside = x >= 20 && x < 23 && y >= 30 && y < 33;
            const Color expected = inside ? Color(x == 20 ? 255 : 0, 0, x == 22 ? 255 : 0, 255) : Color(0, 0, 0, 255);
            EXPECT_EQ(image[y][x], expected) << x << "," << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, PointSpriteTest,
                         ::testing::Values(Way{"Main", false, Target::Main}, Way{"OffScreen", false, Target::OffScreen},
                                           Way{"MainMultisampled", true, Target::Main},
                                           Way{"OffScreenBesideMultisampledMain", true, Target::OffScreen}),
                         [](const ::testing::TestParamInfo<Way>& info) { return std::string(info.param.name); });

} // namespace
} // namespace orb
