#pragma once

// The named colour and depth-stencil targets of a frame, their clear colours and bindings.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "Orbel/Graphics.hpp"
#include "Platform/Gpu.hpp"

namespace orb {

struct D3D11RenderTarget {
    std::unique_ptr<platform::GpuTexture> owned; // empty for the back buffer
    platform::GpuTexture* texture = nullptr;
    std::int32_t width = 0;
    std::int32_t height = 0;
    DXGI_FORMAT format = DXGI_FORMAT_UNKNOWN;
    bool shaderResource = false;
};

struct D3D11DepthStencil {
    std::unique_ptr<platform::GpuTexture> texture;
    std::int32_t width = 0;
    std::int32_t height = 0;
    DXGI_FORMAT format = DXGI_FORMAT_D24_UNORM_S8_UINT;
    float clearDepth = 1.0f;
    std::uint8_t clearStencil = 0;
};

class RenderTargetManager {
public:
    RenderTargetManager();

    // Creates every named target for a window size; backBuffer is the "Main" colour buffer.
    bool create(platform::GpuDevice* device, platform::GpuContext* context, platform::GpuTexture* backBuffer, std::int32_t width, std::int32_t height,
                std::uint32_t samples, std::uint32_t quality);
    // Unbinds and drops the targets; clear colours stay.
    void release();

    void bind(const std::wstring& c0, const std::wstring& c1, const std::wstring& c2, const std::wstring& depth);
    void bindTextures(const std::wstring& t0, const std::wstring& t1);
    void setViewport(std::int32_t width, std::int32_t height);
    void setFullViewport() { setViewport(m_size.width, m_size.height); }
    void clear();

    void setClearColor(const std::wstring& name, const ColorF& color) { m_clearColors[name] = color; }
    const ColorF* clearColor(const std::wstring& name) const;
    const Size& size() const { return m_size; }
    std::uint32_t lightAccumulationPercent() const { return m_lightPercent; }
    Size lightAccumulationSize() const { return LightAccumulationSize(m_size, m_lightPercent); }
    // Stores the percentage (clamped to 1..100) and rebuilds "LightAccumulation".
    bool setLightAccumulationQuality(std::uint32_t percent);

    const D3D11RenderTarget* target(const std::wstring& name) const;
    const D3D11DepthStencil* depthStencil(const std::wstring& name) const;
    const std::array<std::wstring, 3>& boundTargets() const { return m_boundTargets; }
    const std::wstring& boundDepth() const { return m_boundDepth; }
    std::size_t targetCount() const { return m_targets.size(); }

    static Size LightAccumulationSize(const Size& window, std::uint32_t percent);

private:
    bool createColor(const std::wstring& name, std::int32_t width, std::int32_t height, DXGI_FORMAT format);
    bool createDepth(const std::wstring& name, std::int32_t width, std::int32_t height, std::uint32_t samples,
                     std::uint32_t quality);
    void setDefaultClearColors();

    platform::GpuDevice* m_device = nullptr;
    platform::GpuContext* m_context = nullptr;
    Size m_size;
    std::unordered_map<std::wstring, ColorF> m_clearColors;
    std::unordered_map<std::wstring, std::shared_ptr<D3D11RenderTarget>> m_targets;
    std::unordered_map<std::wstring, std::shared_ptr<D3D11DepthStencil>> m_depths;
    std::array<std::wstring, 3> m_boundTargets;
    std::wstring m_boundDepth;
    std::array<std::wstring, 2> m_boundTextures;
    std::uint32_t m_lightPercent = 100;
};

} // namespace orb
