#include "Platform/GpuPlatform.hpp"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <tuple>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

#include "Platform/Gl/DriverPinning.hpp"
#include "Platform/Gl/GlDevice.hpp"
#include "Platform/Gl/StreamingHeap.hpp"
#include "Platform/Gl/SwapPacing.hpp"
#include "Platform/WindowSystem.hpp"

namespace orb::platform {
namespace {

std::wstring Widen(const char* text) {
    std::wstring out;
    if (!text) {
        return out;
    }
    // GL strings are ASCII in practice; other bytes are kept one by one.
    for (const char* p = text; *p; ++p) {
        out += static_cast<wchar_t>(static_cast<unsigned char>(*p));
    }
    return out;
}

// The display the window is on; the first display when there is no window (any more).
int DisplayOf(SDL_Window* window) { return window != nullptr ? std::max(0, SDL_GetWindowDisplayIndex(window)) : 0; }

// The refresh rate of the display the window is on, 60 where the display does not tell.
int DisplayRefreshRate(SDL_Window* window) {
    SDL_DisplayMode mode{};
    const int display = DisplayOf(window);
    if (SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) {
        return mode.refresh_rate;
    }
    return 60;
}

// The pixels a back buffer needs for a client area of width × height window units: more than
// the units on a high-density display (the drawable's density, as SDL reports it).
std::pair<std::int32_t, std::int32_t> PixelsFor(SDL_Window* window, std::int32_t width, std::int32_t height) {
    if (window == nullptr) {
        return {width, height};
    }
    int windowWidth = 0;
    int windowHeight = 0;
    int drawableWidth = 0;
    int drawableHeight = 0;
    SDL_GetWindowSize(window, &windowWidth, &windowHeight);
    SDL_GL_GetDrawableSize(window, &drawableWidth, &drawableHeight);
    if (windowWidth <= 0 || windowHeight <= 0 || drawableWidth <= 0 || drawableHeight <= 0 ||
        (drawableWidth == windowWidth && drawableHeight == windowHeight)) {
        return {width, height};
    }
    const auto scaled = [](std::int32_t units, int drawable, int window) {
        return std::max<std::int32_t>(1, static_cast<std::int32_t>(std::lround(
                                             static_cast<double>(units) * drawable / static_cast<double>(window))));
    };
    return {scaled(width, drawableWidth, windowWidth), scaled(height, drawableHeight, windowHeight)};
}

// The buffers a frame is drawn into. A single-sampled frame of the drawable's size in a window
// is drawn straight into the window's back buffer (and its depth-stencil buffer), so that
// presenting is only the swap: no copy, and none of the shaders a software driver makes for
// one. A multisampled frame, one of another size than the drawable, and a full-screen frame
// (whose mode the display may not have set, or not yet) are drawn into a buffer of their own
// and copied over the whole drawable.
struct FrameBuffers {
    std::unique_ptr<GpuTexture> color;
    std::unique_ptr<GpuTexture> depthStencil; // the window's, when color is the window's
};

// Whether the window's own buffers can take the frame: a depth-stencil buffer as deep as the
// engine's own (24 + 8 bits) and no alpha to keep opaque.
bool WindowBuffersFit(GlDevice& device) {
    device.makeCurrent();
    GLint bits[3] = {0, 0, 8};
    GLint bound = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &bits[0]);
    glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, GL_STENCIL, GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE,
                                          &bits[1]);
    glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, GL_BACK_LEFT, GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE,
                                          &bits[2]);
    const bool ok = glGetError() == GL_NO_ERROR;
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(bound));
    return ok && bits[0] >= 24 && bits[1] >= 8 && bits[2] == 0;
}

FrameBuffers MakeFrameBuffers(GlDevice& device, bool windowFits, bool fullscreen, std::int32_t width,
                              std::int32_t height, std::uint32_t samples, std::uint32_t quality) {
    auto* window = static_cast<SDL_Window*>(device.window());
    GpuTextureDesc desc;
    std::tie(desc.width, desc.height) = PixelsFor(window, width, height);
    FrameBuffers buffers;
    int drawableWidth = 0;
    int drawableHeight = 0;
    if (window != nullptr) {
        SDL_GL_GetDrawableSize(window, &drawableWidth, &drawableHeight);
    }
    if (windowFits && !fullscreen && samples <= 1 && desc.width == drawableWidth && desc.height == drawableHeight) {
        buffers.color = device.createWindowBuffer(GpuFormat::Rgba8, desc.width, desc.height);
        buffers.depthStencil = device.createWindowBuffer(GpuFormat::Depth24Stencil8, desc.width, desc.height);
        return buffers;
    }
    desc.samples = samples;
    desc.quality = quality;
    desc.bind = GpuBind::RenderTarget;
    buffers.color = device.createTexture(desc, nullptr);
    return buffers;
}

// The window is looked up by its id (GlDevice::window) at every use, never kept by pointer: the
// swap chain outlives the window at shutdown, when it leaves full screen.
class GlSwapChain final : public GpuSwapChain {
public:
    GlSwapChain(GlDevice& device, FrameBuffers buffers, bool windowFits, std::uint32_t samples, std::uint32_t quality,
                bool fullscreen)
        : m_device(device), m_buffers(std::move(buffers)), m_windowFits(windowFits), m_samples(samples),
          m_quality(quality), m_fullscreen(fullscreen) {
        // A virtual display refuses a swap interval; presentation then paces itself.
        m_pacing.swapIntervalSet = SDL_GL_SetSwapInterval(1) == 0;
        m_pacing.refreshHz = DisplayRefreshRate(static_cast<SDL_Window*>(m_device.window()));
    }

    GpuTexture* backBuffer() override { return m_buffers.color.get(); }
    GpuTexture* depthStencilBuffer() override { return m_buffers.depthStencil.get(); }
    std::uint32_t sampleCount() const override { return m_samples; }
    std::uint32_t sampleQuality() const override { return m_quality; }
    bool isFullscreen() const override { return m_fullscreen; }

    PresentResult present(std::uint32_t syncInterval) override {
        auto* window = static_cast<SDL_Window*>(m_device.window());
        if (window == nullptr) {
            return PresentResult::Occluded; // nothing left to show it in
        }
        const Uint32 flags = SDL_GetWindowFlags(window);
        if ((flags & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0) {
            return PresentResult::Occluded;
        }
        auto& back = static_cast<GlTexture&>(*m_buffers.color);
        if (!back.window) {
            int w = 0;
            int h = 0;
            SDL_GL_GetDrawableSize(window, &w, &h);
            m_device.blitToWindow(back, w, h);
        }
        SDL_GL_SwapWindow(window);
        const auto swapped = std::chrono::steady_clock::now();
        m_pacing.noteSwap(swapped);
        if (syncInterval > 0 && !m_pacing.swapIntervalHonoured()) {
            m_pacing.waitForNextTick(swapped);
        }
        return PresentResult::Ok;
    }

    bool resizeBuffers(std::int32_t width, std::int32_t height) override {
        if (width < 1 || height < 1) {
            return false;
        }
        FrameBuffers buffers =
            MakeFrameBuffers(m_device, m_windowFits, m_fullscreen, width, height, m_samples, m_quality);
        if (!buffers.color) {
            return false;
        }
        m_buffers = std::move(buffers);
        return true;
    }

    bool setFullscreenState(bool fullscreen) override {
        bool ok = true;
        int refreshHz = 60;
        RunOnWindowThread([&] {
            auto* window = static_cast<SDL_Window*>(m_device.window());
            if (window == nullptr) {
                // A window that is gone shows nothing full screen: leaving succeeds, entering not.
                ok = !fullscreen;
                refreshHz = m_pacing.refreshHz;
                return;
            }
            ok = SDL_SetWindowFullscreen(window, fullscreen ? SDL_WINDOW_FULLSCREEN : 0) == 0;
            if (ok && fullscreen && (SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN) != 0) {
                CoverDisplayWhenFullScreen(window);
            }
            refreshHz = DisplayRefreshRate(window);
        });
        if (ok) {
            m_fullscreen = fullscreen;
        }
        // The mode the display actually took sets the pace; the frame is scaled to its size.
        m_pacing.refreshHz = refreshHz;
        return ok;
    }

    bool resizeTarget(const DisplayMode& mode) override {
        bool ok = true;
        const bool fullscreen = m_fullscreen;
        RunOnWindowThread([&] {
            auto* window = static_cast<SDL_Window*>(m_device.window());
            if (window == nullptr) {
                ok = false;
            } else if (fullscreen) {
                SDL_DisplayMode sdlMode{};
                sdlMode.w = mode.width;
                sdlMode.h = mode.height;
                sdlMode.refresh_rate =
                    mode.refreshDenominator ? static_cast<int>(mode.refreshNumerator / mode.refreshDenominator) : 0;
                ok = SDL_SetWindowDisplayMode(window, &sdlMode) == 0;
                CoverDisplayWhenFullScreen(window);
            } else {
                SDL_SetWindowSize(window, mode.width, mode.height);
            }
        });
        return ok;
    }

    std::vector<DisplayMode> displayModes() override {
        std::vector<DisplayMode> modes;
        const int display = DisplayOf(static_cast<SDL_Window*>(m_device.window()));
        const int count = SDL_GetNumDisplayModes(display);
        // The display's list runs from the largest mode down; the engine's from the smallest up.
        for (int i = count - 1; i >= 0; --i) {
            SDL_DisplayMode sdlMode{};
            if (SDL_GetDisplayMode(display, i, &sdlMode) != 0) {
                continue;
            }
            DisplayMode mode;
            mode.width = sdlMode.w;
            mode.height = sdlMode.h;
            // A display that does not tell its rate is taken to run at 60 Hz.
            mode.refreshNumerator = sdlMode.refresh_rate > 0 ? static_cast<std::uint32_t>(sdlMode.refresh_rate) : 60;
            mode.refreshDenominator = 1;
            modes.push_back(mode);
        }
        return modes;
    }

private:
    GlDevice& m_device;
    FrameBuffers m_buffers;
    bool m_windowFits;
    std::uint32_t m_samples;
    std::uint32_t m_quality;
    bool m_fullscreen;
    SwapPacing m_pacing;
};

class SdlGlPlatform final : public GpuPlatform {
public:
    SdlGlPlatform(SDL_Window* window, SDL_GLContext context, bool softwareFallback)
        : m_context(context), m_devicePtr(std::make_unique<GlDevice>(window, context)),
          m_device(*m_devicePtr), m_softwareFallback(softwareFallback) {}

    ~SdlGlPlatform() override {
        m_devicePtr.reset();
        SDL_GL_MakeCurrent(nullptr, nullptr); // the window may be gone already
        SDL_GL_DeleteContext(m_context);
    }

    GpuDevice& device() override { return m_device; }
    GpuContext& context() override { return m_device; }

    GpuAdapterInfo adapterInfo() override {
        m_device.makeCurrent();
        GpuAdapterInfo info;
        const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        const char* vendor = reinterpret_cast<const char*>(glGetString(GL_VENDOR));
        const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        info.description = Widen(renderer) + L" / " + Widen(vendor);
        info.version = Widen(version);
        const std::string r = renderer ? renderer : "";
        const bool softwareRenderer = r.find("llvmpipe") != std::string::npos ||
            r.find("softpipe") != std::string::npos || r.find("Software") != std::string::npos;
        // A context made only after the first attempt failed is the software driver, whatever
        // the renderer is called. Otherwise a software renderer counts as the WARP device unless
        // the environment asks to take it as the hardware one (so the multisampled path runs on
        // machines without a GPU).
        info.software = m_softwareFallback || (softwareRenderer && !SoftwareTakenAsHardware());
        using QueryInteger = int (*)(int, unsigned int*);
        if (auto query = reinterpret_cast<QueryInteger>(SDL_GL_GetProcAddress("glXQueryCurrentRendererIntegerMESA"))) {
            unsigned int megabytes = 0;
            unsigned int unified = 0;
            constexpr int VideoMemory = 0x8187;
            constexpr int UnifiedMemory = 0x8188;
            if (query(VideoMemory, &megabytes)) {
                query(UnifiedMemory, &unified);
                const std::uint64_t bytes = static_cast<std::uint64_t>(megabytes) * 1024 * 1024;
                (unified ? info.sharedSystemMemory : info.dedicatedVideoMemory) = bytes;
            }
        } else if (SDL_GL_ExtensionSupported("GL_NVX_gpu_memory_info")) {
            GLint kilobytes = 0;
            glGetIntegerv(0x9047, &kilobytes);
            info.dedicatedVideoMemory = static_cast<std::uint64_t>(kilobytes) * 1024;
        }
        return info;
    }

    std::unique_ptr<GpuSwapChain> createSwapChain(std::int32_t width, std::int32_t height, std::uint32_t samples,
                                                  std::uint32_t quality, bool windowed) override {
        const bool windowFits = WindowBuffersFit(m_device);
        FrameBuffers buffers = MakeFrameBuffers(m_device, windowFits, false, width, height, samples, quality);
        if (!buffers.color) {
            return nullptr;
        }
        auto chain = std::make_unique<GlSwapChain>(m_device, std::move(buffers), windowFits, samples, quality, false);
        if (!windowed && chain->setFullscreenState(true)) {
            chain->resizeBuffers(width, height); // full screen draws into a buffer of its own
        }
        return chain;
    }

    void releaseCurrent() override { m_device.releaseCurrent(); }

private:
    SDL_GLContext m_context;
    std::unique_ptr<GlDevice> m_devicePtr;
    GlDevice& m_device;
    bool m_softwareFallback;
};

bool EnvironmentFlag(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && std::string(value) == "1";
}

SDL_GLContext CreateCoreContext(SDL_Window* window) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    return SDL_GL_CreateContext(window);
}

} // namespace

void ReleaseCurrentGpuContext() {
    if (SDL_GL_GetCurrentContext()) {
        glFlush();
        SDL_GL_MakeCurrent(SDL_GL_GetCurrentWindow(), nullptr);
    }
}

void SelectSoftwareRasterizer(bool software) {
    if (software) {
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        setenv("GALLIUM_DRIVER", "llvmpipe", 0);
    }
}

bool SoftwareTakenAsHardware() { return EnvironmentFlag("ORB_GL_SOFTWARE_AS_HARDWARE"); }

std::unique_ptr<GpuPlatform> GpuPlatform::Create(void* sdlWindow, std::wstring& error) {
    auto* window = static_cast<SDL_Window*>(sdlWindow);
    if (!window) {
        error = L"no window";
        return nullptr;
    }
    // ORB_GL_FAIL_FIRST_CONTEXT=1 makes the first attempt fail as a driver without GL 3.3 core
    // would, so that the software fallback can be tried where every driver has it.
    SDL_GLContext context = EnvironmentFlag("ORB_GL_FAIL_FIRST_CONTEXT") ? nullptr : CreateCoreContext(window);
    bool softwareFallback = false;
    if (!context) {
        // The software driver is tried next, as WARP follows the hardware driver.
        SelectSoftwareRasterizer(true);
        context = CreateCoreContext(window);
        softwareFallback = true;
    }
    if (!context) {
        const char* reason = SDL_GetError();
        error = Widen(reason);
        return nullptr;
    }
    KeepStreamingBlocksInHeap();
    KeepGlDriverLoadedForLeakReports();
    return std::make_unique<SdlGlPlatform>(window, context, softwareFallback);
}

} // namespace orb::platform
