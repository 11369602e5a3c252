#include "Platform/GpuPlatform.hpp"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

#include "Platform/Gl/GlDevice.hpp"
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

class GlSwapChain final : public GpuSwapChain {
public:
    GlSwapChain(GlDevice& device, std::unique_ptr<GpuTexture> back, std::uint32_t samples, std::uint32_t quality,
                bool fullscreen)
        : m_device(device), m_back(std::move(back)), m_samples(samples), m_quality(quality), m_fullscreen(fullscreen) {
        // A virtual display refuses a swap interval; presentation then paces itself.
        m_paced = SDL_GL_SetSwapInterval(1) == 0;
        m_epoch = std::chrono::steady_clock::now();
    }

    GpuTexture* backBuffer() override { return m_back.get(); }
    std::uint32_t sampleCount() const override { return m_samples; }
    std::uint32_t sampleQuality() const override { return m_quality; }
    bool isFullscreen() const override { return m_fullscreen; }

    PresentResult present(std::uint32_t syncInterval) override {
        auto* window = static_cast<SDL_Window*>(m_device.window());
        const Uint32 flags = SDL_GetWindowFlags(window);
        if ((flags & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0) {
            return PresentResult::Occluded;
        }
        int w = 0;
        int h = 0;
        SDL_GL_GetDrawableSize(window, &w, &h);
        m_device.blitToWindow(static_cast<GlTexture&>(*m_back), w, h);
        SDL_GL_SwapWindow(window);
        if (syncInterval > 0 && (!m_paced || swapReturnedEarly())) {
            waitForNextTick();
        }
        m_lastSwap = std::chrono::steady_clock::now();
        return PresentResult::Ok;
    }

    bool resizeBuffers(std::int32_t width, std::int32_t height) override {
        if (width < 1 || height < 1) {
            return false;
        }
        GpuTextureDesc desc;
        desc.width = width;
        desc.height = height;
        desc.samples = m_samples;
        desc.quality = m_quality;
        desc.bind = GpuBind::RenderTarget;
        auto back = m_device.createTexture(desc, nullptr);
        if (!back) {
            return false;
        }
        m_back = std::move(back);
        return true;
    }

    bool setFullscreenState(bool fullscreen) override {
        auto* window = static_cast<SDL_Window*>(m_device.window());
        bool ok = true;
        RunOnWindowThread([&] { ok = SDL_SetWindowFullscreen(window, fullscreen ? SDL_WINDOW_FULLSCREEN : 0) == 0; });
        if (ok) {
            m_fullscreen = fullscreen;
        }
        return ok;
    }

    bool resizeTarget(const DisplayMode& mode) override {
        auto* window = static_cast<SDL_Window*>(m_device.window());
        bool ok = true;
        const bool fullscreen = m_fullscreen;
        RunOnWindowThread([&] {
            if (fullscreen) {
                SDL_DisplayMode sdlMode{};
                sdlMode.w = mode.width;
                sdlMode.h = mode.height;
                sdlMode.refresh_rate =
                    mode.refreshDenominator ? static_cast<int>(mode.refreshNumerator / mode.refreshDenominator) : 0;
                ok = SDL_SetWindowDisplayMode(window, &sdlMode) == 0;
            } else {
                SDL_SetWindowSize(window, mode.width, mode.height);
            }
        });
        return ok;
    }

    std::vector<DisplayMode> displayModes() override {
        std::vector<DisplayMode> modes;
        auto* window = static_cast<SDL_Window*>(m_device.window());
        const int display = std::max(0, SDL_GetWindowDisplayIndex(window));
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
    bool swapReturnedEarly() const {
        return std::chrono::steady_clock::now() - m_lastSwap < std::chrono::milliseconds(8);
    }

    void waitForNextTick() {
        using namespace std::chrono;
        const auto tick = duration_cast<steady_clock::duration>(duration<double>(1.0 / 60.0));
        const auto elapsed = steady_clock::now() - m_epoch;
        const auto next = m_epoch + (elapsed / tick + 1) * tick;
        std::this_thread::sleep_until(next);
    }

    GlDevice& m_device;
    std::unique_ptr<GpuTexture> m_back;
    std::uint32_t m_samples;
    std::uint32_t m_quality;
    bool m_fullscreen;
    bool m_paced = false;
    std::chrono::steady_clock::time_point m_epoch;
    std::chrono::steady_clock::time_point m_lastSwap;
};

class SdlGlPlatform final : public GpuPlatform {
public:
    SdlGlPlatform(SDL_Window* window, SDL_GLContext context)
        : m_window(window), m_context(context), m_devicePtr(std::make_unique<GlDevice>(window, context)),
          m_device(*m_devicePtr) {}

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
        info.software = r.find("llvmpipe") != std::string::npos || r.find("softpipe") != std::string::npos ||
            r.find("Software") != std::string::npos;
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
        GpuTextureDesc desc;
        desc.width = width;
        desc.height = height;
        desc.samples = samples;
        desc.quality = quality;
        desc.bind = GpuBind::RenderTarget;
        auto back = m_device.createTexture(desc, nullptr);
        if (!back) {
            return nullptr;
        }
        auto chain = std::make_unique<GlSwapChain>(m_device, std::move(back), samples, quality, false);
        if (!windowed) {
            chain->setFullscreenState(true);
        }
        return chain;
    }

    void releaseCurrent() override { m_device.releaseCurrent(); }

private:
    SDL_Window* m_window;
    SDL_GLContext m_context;
    std::unique_ptr<GlDevice> m_devicePtr;
    GlDevice& m_device;
};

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
    }
}

std::unique_ptr<GpuPlatform> GpuPlatform::Create(void* sdlWindow, std::wstring& error) {
    auto* window = static_cast<SDL_Window*>(sdlWindow);
    if (!window) {
        error = L"no window";
        return nullptr;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        const char* reason = SDL_GetError();
        error = Widen(reason);
        return nullptr;
    }
    return std::make_unique<SdlGlPlatform>(window, context);
}

} // namespace orb::platform
