// Frames that show exactly what is on screen are neither drawn nor presented, and every change
// that can alter the picture draws the next frame at once. Over a GPU stand-in that counts
// draws, clears and presents.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include <unistd.h>

#include "Graphics/CD3D11Graphics.hpp"
#include "Graphics/CD3D11Sprite.hpp"
#include "Graphics/CD3D11Texture.hpp"
#include "Graphics/CShaderD3D11.hpp"
#include "Graphics/GraphicsAccess.hpp"
#include "Graphics/GraphicsServices.hpp"
#include "graphics/FakePlatform.hpp"

namespace orb {
namespace {

using test::FakeGpu;
using test::FakePlatform;
using test::FakeSwapChainLog;

class UnchangedFrameTest : public ::testing::Test, protected test::FakeGraphicsSet {
protected:
    void SetUp() override {
        std::filesystem::current_path(ORB_SOURCE_DIR); // shader lists and the circle texture
        GraphicsLinks links;
        links.windowContentEpoch = [this] { return windowEpoch; };
        InstallGraphicsLinks(std::move(links));
        log.modes = {{640, 480, 60, 1}};
        InstallGraphicsSubsystems(&graphics, &shaders, &textures, &sprite);
        ASSERT_TRUE(graphics.initOn(std::make_unique<FakePlatform>(gpu, log), L"", 64, 48, true));
        Image picture(2, 2);
        picture.fill(Color(10, 20, 30, 255));
        canvas = DynamicTexture(picture);
        // The first frame leaves the batch in the state every later frame starts from.
        frame([&] { scene(); });
    }
    void TearDown() override {
        canvas = DynamicTexture();
        InstallGraphicsSubsystems(nullptr, nullptr, nullptr, nullptr);
        InstallGraphicsLinks({});
    }

    // One frame as the frame step runs it: the application's drawing, render, present, clear.
    struct Counts {
        int presents;
        std::size_t draws;
        int clears;
    };
    Counts frame(const std::function<void()>& draw) {
        const Counts before{log.presents, gpu.draws.size(), gpu.targetClears};
        draw();
        EXPECT_TRUE(graphics.render());
        EXPECT_TRUE(graphics.present());
        graphics.clear();
        return Counts{log.presents - before.presents, gpu.draws.size() - before.draws,
                      gpu.targetClears - before.clears};
    }
    void scene() {
        sprite.drawRect(FloatRect{1, 2, 11, 12}, Color(200, 0, 0, 255));
        sprite.drawTexturedRect(canvas, FloatRect{20, 20, 28, 28}, FloatRect{0, 0, 1, 1}, Color(255, 255, 255, 255));
    }

    std::uint64_t windowEpoch = 0;
    DynamicTexture canvas;
};

TEST_F(UnchangedFrameTest, RepeatedFrameIsNeitherDrawnNorPresentedAndKeepsTheFrameOnScreen) {
    const Counts first = frame([&] { scene(); });
    EXPECT_EQ(first.presents, 1);
    EXPECT_GT(first.draws, 0u);
    EXPECT_GT(first.clears, 0);
    for (int k = 0; k < 3; ++k) {
        const Counts again = frame([&] { scene(); });
        EXPECT_EQ(again.presents, 0);
        EXPECT_EQ(again.draws, 0u);
        EXPECT_EQ(again.clears, 0) << "the frame on screen stays in \"Main\"";
    }
    EXPECT_EQ(graphics.unchangedFrames().skippedCount(), 3u);
    // The next different frame is drawn on targets cleared first.
    const Counts changed = frame([&] { sprite.drawRect(FloatRect{1, 2, 11, 13}, Color(200, 0, 0, 255)); });
    EXPECT_EQ(changed.presents, 1);
    EXPECT_GT(changed.clears, 0);
}

TEST_F(UnchangedFrameTest, EveryChangeThatCanAlterThePictureDrawsTheNextFrame) {
    struct Case {
        const char* name;
        std::function<void()> change; // made before the frame's drawing
        std::function<void()> draw;   // the frame's drawing
    };
    Image other(2, 2);
    other.fill(Color(99, 20, 30, 255));
    const Case cases[] = {
        {"a vertex moves", [] {}, [&] { sprite.drawRect(FloatRect{1, 2, 11, 12.5f}, Color(200, 0, 0, 255)); }},
        {"a colour changes", [] {}, [&] { sprite.drawRect(FloatRect{1, 2, 11, 12}, Color(201, 0, 0, 255)); }},
        {"one more shape", [] {}, [&] { scene(); sprite.drawCircle(Vec2{30, 30}, 3, Color(0, 0, 0, 255)); }},
        {"the texture refilled, same size", [&] { canvas.fill(other); }, [&] { scene(); }},
        {"the texture partly refilled", [&] { canvas.fill(Color(1, 2, 3, 255), Rect{0, 0, 1, 1}); },
         [&] { scene(); }},
        {"another blend state", [] {},
         [&] {
             sprite.setBlendState(BlendState{true, D3D11_BLEND_ONE, D3D11_BLEND_ONE, D3D11_BLEND_OP_ADD});
             scene();
             sprite.setBlendState(BlendState{});
         }},
        {"another transform", [] {},
         [&] {
             sprite.setTransform(2, 2, 0, 0);
             scene();
             sprite.setTransform(1, 1, 0, 0);
         }},
        {"the background colour", [&] { graphics.setClearColor(L"Main", ColorF(0.5, 0.5, 0.5, 1)); }, [&] { scene(); }},
        {"the window exposed or resized", [&] { ++windowEpoch; }, [&] { scene(); }},
        {"the buffers resized", [&] { ASSERT_TRUE(graphics.ResizeBuffer(80, 60)); }, [&] { scene(); }},
        {"a screenshot asked for", [&] { graphics.requestScreenshot(std::wstring()); }, [&] { scene(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frame([&] { scene(); });
        ASSERT_EQ(frame([&] { scene(); }).presents, 0) << "the unchanged frame before the change";
        c.change();
        const Counts changed = frame(c.draw);
        EXPECT_EQ(changed.presents, 1);
        EXPECT_GT(changed.draws, 0u);
    }
}

TEST_F(UnchangedFrameTest, AFrameThatMayNotHaveReachedTheScreenIsDrawnAgain) {
    frame([&] { scene(); });
    log.failPresent = true;
    sprite.drawRect(FloatRect{0, 0, 1, 1}, Color(1, 1, 1, 255));
    ASSERT_TRUE(graphics.render());
    EXPECT_FALSE(graphics.present()) << "a changed frame fails to present";
    graphics.clear();
    log.failPresent = false;
    // The same recording as the frame before the failure, but the screen may show anything.
    EXPECT_EQ(frame([&] { scene(); }).presents, 1);
    // Frames drawn through a render hook are never taken as unchanged.
    graphics.setRenderHook([](std::uintptr_t) {}, 3, 0);
    frame([&] { scene(); });
    EXPECT_EQ(frame([&] { scene(); }).presents, 1);
}

TEST_F(UnchangedFrameTest, SkippedFrameStillServesAScreenshotFromTheFrameOnScreen) {
    gpu.readBackPixel = std::array<std::uint8_t, 4>{7, 8, 9, 255};
    const std::filesystem::path shot = std::filesystem::temp_directory_path() /
        ("orb_unchanged_" + std::to_string(::getpid()) + ".png");
    frame([&] { scene(); });
    scene();
    ASSERT_TRUE(graphics.render());
    graphics.requestScreenshot(shot.wstring()); // asked after the frame was found unchanged
    const int presentsBefore = log.presents;
    ASSERT_TRUE(graphics.present());
    EXPECT_EQ(log.presents, presentsBefore);
    EXPECT_TRUE(std::filesystem::exists(shot));
    EXPECT_EQ(graphics.getCapturedScreen()[0][0], Color(7, 8, 9, 255));
    std::filesystem::remove(shot);
}

} // namespace
} // namespace orb
