#pragma once

// The colour and depth-stencil targets of a frame, their clear colours and bindings. The frame
// path binds and clears by id; names are for the public API and for readers.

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
    std::unique_ptr<platform::GpuTexture> owned; // empty for the window's own
    platform::GpuTexture* texture = nullptr;
    std::int32_t width = 0;
    std::int32_t height = 0;
    DXGI_FORMAT format = DXGI_FORMAT_D24_UNORM_S8_UINT;
    float clearDepth = 1.0f;
    std::uint8_t clearStencil = 0;
};

// The colour targets, in the order they are cleared after "Main".
enum class ColorTarget : std::uint8_t { None, Main, Albedo, Depth, Normal, LightAccumulation, Finalized, Count };
enum class DepthTarget : std::uint8_t { None, Main, GBuffer, Count };

class RenderTargetManager {
public:
    RenderTargetManager();

    static const wchar_t* Name(ColorTarget id);
    static const wchar_t* Name(DepthTarget id);

    // Creates every target for a window size; backBuffer is the "Main" colour buffer and
    // backDepth, when the swap chain gives one (the back buffer is the window's own), the "Main"
    // depth-stencil buffer; without it one is made.
    bool create(platform::GpuDevice* device, platform::GpuContext* context, platform::GpuTexture* backBuffer,
                platform::GpuTexture* backDepth, std::int32_t width, std::int32_t height, std::uint32_t samples,
                std::uint32_t quality);
    // Unbinds and drops the targets; clear colours stay.
    void release();

    void bind(ColorTarget c0, ColorTarget c1, ColorTarget c2, DepthTarget depth);
    void bind(ColorTarget c0, DepthTarget depth) { bind(c0, ColorTarget::None, ColorTarget::None, depth); }
    void bindTextures(ColorTarget t0, ColorTarget t1);
    // The viewport in window units (scaled to the back buffer's pixels while it is bound).
    void setViewport(std::int32_t width, std::int32_t height);
    void setFullViewport() { setViewport(m_size.width, m_size.height); }
    void clear();

    void setClearColor(const std::wstring& name, const ColorF& color);
    const ColorF* clearColor(const std::wstring& name) const;
    const Size& size() const { return m_size; }
    bool mainHasPixelPerUnit() const { return m_mainSize == m_size; }
    std::uint32_t lightAccumulationPercent() const { return m_lightPercent; }
    Size lightAccumulationSize() const { return LightAccumulationSize(m_size, m_lightPercent); }
    // Stores the percentage (clamped to 1..100) and rebuilds "LightAccumulation".
    bool setLightAccumulationQuality(std::uint32_t percent);

    // Null for a deferred pass's target that no frame has bound since the targets were made.
    const D3D11RenderTarget* target(const std::wstring& name) const;
    const D3D11DepthStencil* depthStencil(const std::wstring& name) const;
    // The names of the bound colour targets ("" where none) and of the bound depth-stencil.
    std::array<std::wstring, 3> boundTargets() const;
    std::wstring boundDepth() const { return Name(m_boundDepth); }
    std::size_t targetCount() const;

    static Size LightAccumulationSize(const Size& window, std::uint32_t percent);

private:
    static constexpr std::size_t kColors = static_cast<std::size_t>(ColorTarget::Count);
    static constexpr std::size_t kDepths = static_cast<std::size_t>(DepthTarget::Count);

    bool createColor(ColorTarget id, std::int32_t width, std::int32_t height, DXGI_FORMAT format);
    bool createDepth(DepthTarget id, std::int32_t width, std::int32_t height, std::uint32_t samples,
                     std::uint32_t quality);
    void setDefaultClearColors();
    void clearTarget(ColorTarget id);
    // Makes a deferred pass's target (cleared) if it is not there yet.
    void ensure(ColorTarget id);
    void ensure(DepthTarget id);
    platform::GpuTexture* texture(ColorTarget id) const;
    void applyViewport();

    platform::GpuDevice* m_device = nullptr;
    platform::GpuContext* m_context = nullptr;
    Size m_size;      // the window's client size, in window units
    Size m_mainSize;  // the back buffer's pixels
    Size m_viewport;  // the last viewport asked for, in window units
    // Every clear colour by name (the API accepts any name); the frame's own targets also by id.
    std::unordered_map<std::wstring, ColorF> m_clearColors;
    std::array<const ColorF*, kColors> m_clearById{};
    std::array<std::unique_ptr<D3D11RenderTarget>, kColors> m_targets;
    std::array<std::unique_ptr<D3D11DepthStencil>, kDepths> m_depths;
    std::array<ColorTarget, 3> m_boundTargets{};
    DepthTarget m_boundDepth = DepthTarget::None;
    std::uint32_t m_lightPercent = 100;
};

} // namespace orb
