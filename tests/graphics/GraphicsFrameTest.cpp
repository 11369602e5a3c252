// The graphics subsystem's frame operations over a GPU stand-in: screenshots taken at present,
// screen-mode changes and resizes of the named targets.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "Graphics/CD3D11Graphics.hpp"
#include "Graphics/CD3D11Sprite.hpp"
#include "Graphics/CD3D11Texture.hpp"
#include "Graphics/CShaderD3D11.hpp"
#include "Graphics/GraphicsAccess.hpp"
#include "graphics/FakePlatform.hpp"

namespace orb {
namespace {

using test::FakeGpu;
using test::FakePlatform;
using test::FakeSwapChainLog;

// Size and first pixel of a picture file as Pillow decodes it, e.g. "4x3 10,20,30,255".
std::string DecodeWithPillow(const std::filesystem::path& file) {
    // The path reaches the script as sys.argv[1], in single quotes so that spaces survive the
    // shell; it must not hold a single quote itself. Converting to RGBA makes the script print
    // four channels whatever the file stores.
    const std::string command =
        "/usr/bin/python3 -c \"import sys; from PIL import Image; im = Image.open(sys.argv[1]).convert('RGBA'); "
        "print('%dx%d %s' % (im.size[0], im.size[1], ','.join(map(str, im.getpixel((0, 0))))))\" '" +
        file.string() + "'";
    // Stays empty when the pipe cannot be opened or the script prints nothing, so the caller's
    // comparison then fails with an empty string.
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        // fgets returns at most 255 characters at a time, so the pieces are joined until the
        // output ends.
        while (fgets(buffer, sizeof buffer, pipe)) {
            out += buffer;
        }
        pclose(pipe);
    }
    // Python's print ends the line, and the callers compare the whole string.
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) {
        out.pop_back();
    }
    return out;
}

class FrameTest : public ::testing::Test, protected test::FakeGraphicsSet {
protected:
    // Width and height differ, so a mix-up of the two shows in the sizes compared.
    static constexpr std::int32_t W = 4;
    static constexpr std::int32_t H = 3;

    void SetUp() override {
        std::filesystem::current_path(ORB_SOURCE_DIR); // shader lists and the circle texture
        // Process id and test name keep tests that run in parallel out of each other's folder.
        // Removing it first clears what an earlier process with the same id may have left.
        folder = std::filesystem::temp_directory_path() /
            ("orb_frame_test_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        // 1024x768 is listed at 75 Hz before 60 Hz, so taking the first match would pick the wrong
        // mode. 800x600 is left out on purpose for the test of an unknown size.
        log.modes = {{640, 480, 60, 1}, {1024, 768, 75, 1}, {1024, 768, 60, 1}};
        InstallGraphicsSubsystems(&graphics, &shaders, &textures, &sprite);
        ASSERT_TRUE(graphics.initOn(std::make_unique<FakePlatform>(gpu, log), L"", W, H, true));
    }
    void TearDown() override {
        // The registered pointers lead into this fixture, so they are cleared before its members
        // are destroyed.
        InstallGraphicsSubsystems(nullptr, nullptr, nullptr, nullptr);
        std::filesystem::remove_all(folder);
    }

    std::filesystem::path folder;
};

// The capture happens inside present(). The pixel read back has alpha 0 while the file must hold
// 255, so the alpha of the back buffer does not reach the picture.
TEST_F(FrameTest, SuccessfulCaptureIsSavedOpaqueAndTheRequestIsConsumed) {
    gpu.readBackPixel = std::array<std::uint8_t, 4>{10, 20, 30, 0};
    const std::filesystem::path shot = folder / "shot.png";
    graphics.requestScreenshot(shot.wstring());
    ASSERT_TRUE(graphics.present());
    ASSERT_TRUE(std::filesystem::exists(shot));
    EXPECT_EQ(DecodeWithPillow(shot), "4x3 10,20,30,255");

    // With the file gone, a second present() would write it again if the request were still
    // pending. The count of one read-back shows that nothing was even fetched.
    std::filesystem::remove(shot);
    ASSERT_TRUE(graphics.present());
    EXPECT_FALSE(std::filesystem::exists(shot));
    EXPECT_EQ(gpu.readBacks, 1);
}

// A capture can fail at two points: the swap chain gives no back buffer, or the buffer cannot be
// read. In both cases present() still succeeds, no file appears and the request is used up.
TEST_F(FrameTest, FailedCaptureSavesNothing) {
    struct Case {
        const char* name;
        bool loseBackBuffer;
        bool readBackFails;
    };
    const Case cases[] = {{"back buffer unavailable", true, false}, {"read-back fails", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An earlier capture gave the captured picture a size.
        gpu.readBackPixel = std::array<std::uint8_t, 4>{1, 2, 3, 4};
        // A good capture comes first, so that a picture left over from it could be written by
        // mistake under the second name.
        graphics.requestScreenshot((folder / "first.png").wstring());
        ASSERT_TRUE(graphics.present());
        ASSERT_TRUE(std::filesystem::exists(folder / "first.png"));

        log.loseBackBuffer = c.loseBackBuffer;
        if (c.readBackFails) {
            gpu.readBackPixel.reset();
        }
        const std::filesystem::path shot = folder / "failed.png";
        graphics.requestScreenshot(shot.wstring());
        EXPECT_TRUE(graphics.present()); // the frame itself was shown
        EXPECT_FALSE(std::filesystem::exists(shot));

        // The request was consumed by the failed attempt.
        log.loseBackBuffer = false;
        // Both failures are undone, so a request that was still pending would now produce the
        // file.
        gpu.readBackPixel = std::array<std::uint8_t, 4>{1, 2, 3, 4};
        EXPECT_TRUE(graphics.present());
        EXPECT_FALSE(std::filesystem::exists(shot));
    }
}

// The counterpart of a failed capture: when the present itself fails, the request stays and the
// next present() that succeeds serves it, without a new requestScreenshot().
TEST_F(FrameTest, FailedPresentReportsFailureAndKeepsTheRequest) {
    gpu.readBackPixel = std::array<std::uint8_t, 4>{1, 2, 3, 4};
    const std::filesystem::path shot = folder / "later.png";
    graphics.requestScreenshot(shot.wstring());
    log.failPresent = true;
    EXPECT_FALSE(graphics.present());
    EXPECT_FALSE(std::filesystem::exists(shot));
    log.failPresent = false;
    EXPECT_TRUE(graphics.present());
    EXPECT_TRUE(std::filesystem::exists(shot));
}

// Follows a change to full screen and back. Targets are dropped and made again at each new size,
// while clear colours belong to the target's name and outlast the target.
TEST_F(FrameTest, ScreenModeChangeRebuildsTargetsAndKeepsColours) {
    const ColorF background(0.25, 0.5, 0.75, 1.0);
    const ColorF normal(0.1, 0.2, 0.3, 0.4);
    graphics.setClearColor(L"Main", background);
    graphics.setClearColor(L"G-Buffer.Normal", normal);

    ASSERT_TRUE(graphics.changeScreenMode(true, 1024, 768));
    EXPECT_TRUE(log.fullscreen);
    // Checked first because back() on an empty vector is undefined.
    ASSERT_FALSE(log.targetResizes.empty());
    EXPECT_EQ(log.targetResizes.back().refreshNumerator, 60u); // 60 Hz beats 75 Hz
    // One successful change resizes the buffers twice, both times to the new size. The list is
    // compared whole, so a call more or less fails here.
    EXPECT_EQ(log.bufferResizes, (std::vector<Size>{{1024, 768}, {1024, 768}}));
    const RenderTargetManager& targets = graphics.renderTargets();
    EXPECT_EQ(graphics.getRenderTargetSize(), (Size{1024, 768}));
    // The deferred passes' targets come with the first frame that uses them, at the new size.
    EXPECT_EQ(targets.target(L"G-Buffer.Albedo"), nullptr);
    EXPECT_EQ(targets.depthStencil(L"G-Buffer"), nullptr);
    // The hook draws nothing. With it set, render() goes through the deferred passes, and that is
    // what brings their targets into being.
    graphics.setRenderHook([](std::uintptr_t) {}, 0, 0);
    ASSERT_TRUE(graphics.render());
    for (const wchar_t* name :
         {L"Main", L"G-Buffer.Albedo", L"G-Buffer.Depth", L"G-Buffer.Normal", L"LightAccumulation", L"Finalized"}) {
        // The wide name goes through a path because the trace message needs a narrow string.
        SCOPED_TRACE(std::filesystem::path(name).string());
        const D3D11RenderTarget* target = targets.target(name);
        ASSERT_NE(target, nullptr);
        EXPECT_EQ(target->width, 1024);
        EXPECT_EQ(target->height, 768);
    }
    ASSERT_NE(targets.depthStencil(L"G-Buffer"), nullptr);
    EXPECT_EQ(targets.depthStencil(L"G-Buffer")->width, 1024);
    // Both colours were set before the change and must still be found under their names.
    // G-Buffer.Albedo was never given one and reads as transparent black.
    EXPECT_EQ(*targets.clearColor(L"Main"), background);
    EXPECT_EQ(*targets.clearColor(L"G-Buffer.Normal"), normal);
    EXPECT_EQ(*targets.clearColor(L"G-Buffer.Albedo"), ColorF(0, 0, 0, 0));
    // After the deferred passes the first slot is back on Main, so later drawing lands in the back
    // buffer's target.
    EXPECT_EQ(targets.boundTargets()[0], L"Main");
    EXPECT_EQ(gpu.viewportW, 1024.0f);
    EXPECT_EQ(gpu.viewportH, 768.0f);

    // The way back shows that targets made by the frame above do not linger: Finalized is gone
    // until the next render() and then has the window's width.
    ASSERT_TRUE(graphics.changeScreenMode(false, 640, 480));
    EXPECT_FALSE(log.fullscreen);
    EXPECT_EQ(graphics.getRenderTargetSize(), (Size{640, 480}));
    EXPECT_EQ(targets.target(L"Finalized"), nullptr) << "dropped with the old size";
    ASSERT_TRUE(graphics.render());
    ASSERT_NE(targets.target(L"Finalized"), nullptr);
    EXPECT_EQ(targets.target(L"Finalized")->width, 640);
    EXPECT_EQ(*targets.clearColor(L"Main"), background);
    EXPECT_EQ(gpu.viewportW, 640.0f);
    EXPECT_EQ(gpu.viewportH, 480.0f);
}

// 800x600 is not among the fixture's modes, so the change must be refused before the swap chain is
// asked for anything; both resize logs stay empty.
TEST_F(FrameTest, ScreenModeOfUnknownSizeTouchesNothing) {
    const std::size_t before = graphics.renderTargets().targetCount();
    EXPECT_FALSE(graphics.changeScreenMode(true, 800, 600));
    EXPECT_FALSE(log.fullscreen);
    EXPECT_TRUE(log.bufferResizes.empty());
    EXPECT_TRUE(log.targetResizes.empty());
    EXPECT_EQ(graphics.renderTargets().targetCount(), before);
    EXPECT_EQ(graphics.getRenderTargetSize(), (Size{W, H}));
}

// The current size counts as success without a call to the swap chain. A different size leads to
// exactly one buffer resize, and the Main target and the viewport follow it.
TEST_F(FrameTest, ResizeToTheCurrentSizeDoesNothing) {
    EXPECT_TRUE(graphics.ResizeBuffer(W, H));
    EXPECT_TRUE(log.bufferResizes.empty());
    ASSERT_TRUE(graphics.ResizeBuffer(300, 20));
    EXPECT_EQ(log.bufferResizes, (std::vector<Size>{{300, 20}}));
    EXPECT_EQ(graphics.renderTargets().target(L"Main")->width, 300);
    EXPECT_EQ(gpu.viewportH, 20.0f);
}

// One frame as the frame step runs it, each unlike the one before (an unchanged frame is not
// drawn again); true when it was drawn into the swap chain's buffer (cleared, with its
// depth-stencil bound) and presented.
bool FrameDrawnIntoBackBuffer(CD3D11Graphics& graphics, CD3D11Sprite& sprite, FakeGpu& gpu, FakeSwapChainLog& log) {
    // Kept between calls, so each call draws a different red and no frame counts as a repeat of
    // the one before.
    static std::uint8_t shade = 0;
    // The counters add up over the whole test, so only the difference made by this frame is looked
    // at.
    const std::size_t draws = gpu.draws.size();
    const int clears = gpu.targetClears;
    const int presents = log.presents;
    sprite.drawRect(FloatRect{1, 1, 3, 2}, Color(++shade, 0, 0, 255));
    // present() runs only if render() succeeded.
    const bool ok = graphics.render() && graphics.present();
    // The checks of the bound targets below see the binding that clear() leaves behind.
    graphics.clear();
    EXPECT_TRUE(ok);
    EXPECT_GT(gpu.draws.size(), draws);
    EXPECT_GT(gpu.targetClears, clears);
    EXPECT_EQ(log.presents, presents + 1);
    EXPECT_NE(gpu.boundColor, nullptr);
    EXPECT_EQ(gpu.boundColor, graphics.swapChain()->backBuffer());
    EXPECT_NE(gpu.boundDepth, nullptr);
    // The result repeats the main conditions so that the caller's line is reported too. The counts
    // of clears and presents are reported only by the expectations above.
    return ok && gpu.draws.size() > draws && gpu.boundColor != nullptr &&
        gpu.boundColor == graphics.swapChain()->backBuffer() && gpu.boundDepth != nullptr;
}

// Lets each step of the change fail in turn and asks for the same outcome: still windowed, targets
// at 4x3, and frames that still reach the back buffer.
TEST_F(FrameTest, FailedScreenModeChangeLeavesTargetsAtTheWindowsSizeAndFramesDrawn) {
    struct Case {
        const char* name;
        // A pointer to member, so that one loop can switch a different flag of the log in each
        // case.
        bool FakeSwapChainLog::*failure;
    };
    const Case cases[] = {
        {"buffers refused", &FakeSwapChainLog::failResizeBuffers},
        {"full screen refused", &FakeSwapChainLog::failFullscreen},
        {"display mode refused", &FakeSwapChainLog::failResizeTarget},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.*c.failure = true;
        EXPECT_FALSE(graphics.changeScreenMode(true, 1024, 768));
        // Only the change itself meets the failure; the frames and the resize below run on a
        // working swap chain.
        log.*c.failure = false;
        EXPECT_FALSE(log.fullscreen) << "the window stays as it was";
        const RenderTargetManager& targets = graphics.renderTargets();
        EXPECT_EQ(graphics.getRenderTargetSize(), (Size{W, H}));
        const D3D11RenderTarget* main = targets.target(L"Main");
        ASSERT_NE(main, nullptr);
        EXPECT_EQ(main->width, W);
        EXPECT_EQ(main->height, H);
        ASSERT_NE(targets.depthStencil(L"Main"), nullptr);
        EXPECT_TRUE(FrameDrawnIntoBackBuffer(graphics, sprite, gpu, log));

        // The window's own resize to the size it has finds the targets in place.
        EXPECT_TRUE(graphics.ResizeBuffer(W, H));
        EXPECT_EQ(graphics.renderTargets().target(L"Main")->width, W);
        EXPECT_TRUE(FrameDrawnIntoBackBuffer(graphics, sprite, gpu, log));
    }
    // A change that succeeds afterwards still works.
    ASSERT_TRUE(graphics.changeScreenMode(true, 1024, 768));
    EXPECT_TRUE(log.fullscreen);
    EXPECT_EQ(graphics.renderTargets().target(L"Main")->width, 1024);
}

// Unlike a failed mode change, a failed resize keeps the new size: the targets report 300x20 while
// the swap chain still holds its 4x3 buffer.
TEST_F(FrameTest, FailedResizeLeavesTargetsAtTheNewSizeAndTheNextResizeTriesAgain) {
    log.failResizeBuffers = true;
    EXPECT_FALSE(graphics.ResizeBuffer(300, 20));
    EXPECT_EQ(graphics.getRenderTargetSize(), (Size{300, 20}));
    ASSERT_NE(graphics.renderTargets().target(L"Main"), nullptr);
    // The frame is drawn at the window's size into the buffer there is, scaled when presented.
    EXPECT_TRUE(FrameDrawnIntoBackBuffer(graphics, sprite, gpu, log));
    // The viewport follows the buffer that is really there, so it is 4 wide and not 300.
    EXPECT_FLOAT_EQ(gpu.viewportW, static_cast<float>(W)); // the whole buffer

    log.failResizeBuffers = false;
    log.bufferResizes.clear();
    // The same size as before, yet not skipped as a resize to the current size would be: after a
    // failure the buffer still has to catch up.
    ASSERT_TRUE(graphics.ResizeBuffer(300, 20));
    EXPECT_EQ(log.bufferResizes, (std::vector<Size>{{300, 20}}));
    EXPECT_EQ(graphics.renderTargets().target(L"Main")->width, 300);
    EXPECT_TRUE(FrameDrawnIntoBackBuffer(graphics, sprite, gpu, log));
    EXPECT_EQ(gpu.viewportW, 300.0f);
}

// The adapter's software flag decides both results: a software adapter is not reported as hardware
// and gets one sample, a hardware adapter gets four.
TEST(DriverTypeTest, SoftwareRasteriserIsTakenAsTheSoftwareDriver) {
    // There is no fixture here, so the test sets the working directory itself.
    std::filesystem::current_path(ORB_SOURCE_DIR);
    struct Case {
        bool softwareAdapter;
        bool hardware;
        std::uint32_t samples;
    };
    for (const Case c : {Case{false, true, 4}, Case{true, false, 1}}) {
        SCOPED_TRACE(c.softwareAdapter ? "software" : "hardware");
        FakeGpu gpu;
        FakeSwapChainLog log;
        log.softwareAdapter = c.softwareAdapter;
        CD3D11Graphics graphics;
        CShaderD3D11 shaders;
        CD3D11Texture textures;
        CD3D11Sprite sprite;
        InstallGraphicsSubsystems(&graphics, &shaders, &textures, &sprite);
        ASSERT_TRUE(graphics.initOn(std::make_unique<FakePlatform>(gpu, log), L"", 8, 8, true));
        EXPECT_EQ(graphics.isHardware(), c.hardware);
        EXPECT_EQ(graphics.sampleCount(), c.samples);
        // The subsystems are locals of this loop, so the registration must end before they do.
        InstallGraphicsSubsystems(nullptr, nullptr, nullptr, nullptr);
    }
}

} // namespace
} // namespace orb
