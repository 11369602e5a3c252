// The copy of a frame into the window at presentation, on the virtual display: whatever the
// sizes of the frame and the window's drawable, single-sampled or multisampled, the frame
// covers the whole drawable (a frame drawn for the size before a resize, a full-screen mode
// the display could not set).

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Gl/GlDevice.hpp"
#include "Platform/GpuPlatform.hpp"

namespace orb::platform {
namespace {

struct BlitCase {
    std::int32_t frameWidth;
    std::int32_t frameHeight;
    std::uint32_t samples;
};

class PresentBlit : public ::testing::TestWithParam<BlitCase> {
protected:
    static constexpr int WindowWidth = 173; // no multiple of any frame size below
    static constexpr int WindowHeight = 131;

    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        window = SDL_CreateWindow("blit", 0, 0, WindowWidth, WindowHeight, SDL_WINDOW_OPENGL);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        std::wstring error;
        platform = GpuPlatform::Create(window, error);
        ASSERT_NE(platform, nullptr);
    }
    void TearDown() override {
        platform.reset();
        if (window) {
            SDL_DestroyWindow(window);
        }
        SDL_Quit();
    }

    SDL_Window* window = nullptr;
    std::unique_ptr<GpuPlatform> platform;
};

TEST_P(PresentBlit, FrameCoversTheWholeDrawable) {
    const BlitCase c = GetParam();
    auto& device = static_cast<GlDevice&>(platform->device());
    if (c.samples > 1) {
        ASSERT_EQ(device.checkMultisampleQualityLevels(GpuFormat::Rgba8, c.samples), 1u);
    }
    GpuTextureDesc desc;
    desc.width = c.frameWidth;
    desc.height = c.frameHeight;
    desc.samples = c.samples;
    desc.bind = GpuBind::RenderTarget;
    auto frame = device.createTexture(desc, nullptr);
    ASSERT_NE(frame, nullptr);
    const float colour[4] = {0.2f, 0.6f, 0.8f, 1.0f};
    device.clearRenderTarget(*frame, colour);

    // The window starts black; what the copy leaves out stays black.
    device.makeCurrent();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    device.blitToWindow(static_cast<GlTexture&>(*frame), w, h);

    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * h * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    int uncovered = 0;
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        const bool covered = std::abs(pixels[i] - 51) <= 1 && std::abs(pixels[i + 1] - 153) <= 1 &&
            std::abs(pixels[i + 2] - 204) <= 1;
        uncovered += covered ? 0 : 1;
    }
    EXPECT_EQ(uncovered, 0) << "of " << w * h << " pixels";
}

INSTANTIATE_TEST_SUITE_P(Sizes, PresentBlit,
                         ::testing::Values(BlitCase{173, 131, 1}, BlitCase{173, 131, 4}, BlitCase{100, 75, 1},
                                           BlitCase{100, 75, 4}, BlitCase{320, 240, 1}, BlitCase{320, 240, 4}),
                         [](const auto& info) {
                             return std::to_string(info.param.frameWidth) + "x" +
                                 std::to_string(info.param.frameHeight) + "x" + std::to_string(info.param.samples);
                         });

} // namespace
} // namespace orb::platform
