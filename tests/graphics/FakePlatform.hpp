#pragma once

// A device platform and swap chain over the recording GPU stand-in, so that the graphics
// subsystem can be initialised, resized and presented without a display.

#include <memory>
#include <vector>

#include "Platform/GpuPlatform.hpp"
#include "graphics/FakeGpu.hpp"

namespace orb::test {

struct FakeSwapChainLog {
    bool fullscreen = false;
    bool failPresent = false;
    bool loseBackBuffer = false;
    bool softwareAdapter = false;
    // Steps of a screen-mode change or resize that the swap chain refuses.
    bool failResizeBuffers = false;
    bool failFullscreen = false;
    bool failResizeTarget = false;
    std::vector<platform::DisplayMode> modes;
    std::vector<Size> bufferResizes;
    std::vector<platform::DisplayMode> targetResizes;
    int presents = 0;
};

class FakeSwapChain final : public platform::GpuSwapChain {
public:
    FakeSwapChain(FakeGpu& gpu, FakeSwapChainLog& log, std::int32_t width, std::int32_t height)
        : m_gpu(gpu), m_log(log) {
        makeBuffer(width, height);
    }
    platform::GpuTexture* backBuffer() override { return m_log.loseBackBuffer ? nullptr : m_back.get(); }
    std::uint32_t sampleCount() const override { return 1; }
    std::uint32_t sampleQuality() const override { return 0; }
    platform::PresentResult present(std::uint32_t) override {
        ++m_log.presents;
        return m_log.failPresent ? platform::PresentResult::Failed : platform::PresentResult::Ok;
    }
    bool resizeBuffers(std::int32_t width, std::int32_t height) override {
        m_log.bufferResizes.push_back(Size{width, height});
        if (m_log.failResizeBuffers) {
            return false; // the buffer it had stays
        }
        makeBuffer(width, height);
        return true;
    }
    bool setFullscreenState(bool fullscreen) override {
        if (m_log.failFullscreen) {
            return false;
        }
        m_log.fullscreen = fullscreen;
        return true;
    }
    bool isFullscreen() const override { return m_log.fullscreen; }
    bool resizeTarget(const platform::DisplayMode& mode) override {
        m_log.targetResizes.push_back(mode);
        return !m_log.failResizeTarget;
    }
    std::vector<platform::DisplayMode> displayModes() override { return m_log.modes; }

private:
    void makeBuffer(std::int32_t width, std::int32_t height) {
        platform::GpuTextureDesc desc;
        desc.width = width;
        desc.height = height;
        desc.bind = platform::GpuBind::RenderTarget;
        m_back = m_gpu.createTexture(desc, nullptr);
    }

    FakeGpu& m_gpu;
    FakeSwapChainLog& m_log;
    std::unique_ptr<platform::GpuTexture> m_back;
};

class FakePlatform final : public platform::GpuPlatform {
public:
    FakePlatform(FakeGpu& gpu, FakeSwapChainLog& log) : m_gpu(gpu), m_log(log) {}
    platform::GpuDevice& device() override { return m_gpu; }
    platform::GpuContext& context() override { return m_gpu; }
    platform::GpuAdapterInfo adapterInfo() override {
        platform::GpuAdapterInfo info;
        info.description = L"stand-in";
        info.software = m_log.softwareAdapter;
        return info;
    }
    std::unique_ptr<platform::GpuSwapChain> createSwapChain(std::int32_t width, std::int32_t height, std::uint32_t, std::uint32_t,
                                                  bool windowed) override {
        m_log.fullscreen = !windowed;
        return std::make_unique<FakeSwapChain>(m_gpu, m_log, width, height);
    }
    void releaseCurrent() override {}

private:
    FakeGpu& m_gpu;
    FakeSwapChainLog& m_log;
};

} // namespace orb::test

#include "Graphics/CD3D11Graphics.hpp"
#include "Graphics/CD3D11Sprite.hpp"
#include "Graphics/CD3D11Texture.hpp"
#include "Graphics/CShaderD3D11.hpp"

namespace orb::test {

// The GPU stand-in with the graphics subsystems over it, declared in the engine's slot order so
// that they are destroyed in reverse. Fixtures derive from it and initialise `graphics` on a
// FakePlatform made from `gpu` and `log`.
struct FakeGraphicsSet {
    FakeGpu gpu;
    FakeSwapChainLog log;
    CD3D11Graphics graphics;
    CShaderD3D11 shaders;
    CD3D11Texture textures;
    CD3D11Sprite sprite;
};

} // namespace orb::test
