#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Orbel/Graphics.hpp"
#include "Orbel/Image.hpp"

namespace orb {

namespace platform {
class GpuContext;
class GpuInputLayout;
} // namespace platform

// A callable run at one of the four render stages with its stored argument.
using RenderHook = std::function<void(std::uintptr_t)>;

// The GPU device, the window's swap chain, the named render targets and the frame's clear,
// render and present.
class IOrbelGraphics {
public:
    virtual ~IOrbelGraphics() = default;
    // window: the SDL_Window* of the engine window.
    virtual bool init(void* window, std::int32_t width, std::int32_t height, bool windowed) = 0;
    virtual std::vector<Size> getFullscreenResolutions() = 0;
    virtual bool changeScreenMode(bool fullscreen, std::int32_t width, std::int32_t height) = 0;
    virtual bool ResizeBuffer(std::int32_t width, std::int32_t height) = 0;
    virtual bool present() = 0;
    virtual void clear() = 0;
    virtual void drawGUI() = 0;
    virtual bool renderSpritesToFinalized() = 0;
    virtual bool render() = 0;
    virtual void setClearColor(const std::wstring& name, const ColorF& color) = 0;
    virtual const Size& getRenderTargetSize() const = 0;
    // Whether "Main" has a pixel for every window unit (not so on a high-density display, where
    // what is drawn into it is scaled).
    virtual bool mainHasPixelPerUnit() const { return true; }
    virtual void requestScreenshot(const std::optional<std::wstring>& path) = 0;
    virtual const Image& getCapturedScreen() const = 0;
    virtual void setBlendState(const BlendState& state) = 0;
    virtual void setRasterizerState(std::uint32_t index) = 0;
    virtual void setDepthState(const DepthState& state) = 0;
    virtual void setStencilState(const StencilState& state) = 0;
    virtual void setStencilValue(std::uint8_t value) = 0;
    virtual void setVSSamplerState(std::uint32_t slot, const SamplerState& state) = 0;
    virtual void setPSSamplerState(std::uint32_t slot, const SamplerState& state) = 0;
    virtual void setInputLayout(const std::wstring& name) = 0;
    // A layout resolved by name once, for callers that set it every frame (null: none).
    virtual platform::GpuInputLayout* inputLayout(const std::wstring& name) = 0;
    virtual void setInputLayout(platform::GpuInputLayout* layout) = 0;
    virtual bool setLightAccumulationQuality(std::uint32_t percent) = 0;
    virtual void setRenderHook(RenderHook hook, std::uint32_t stage, std::uintptr_t argument) = 0;
    virtual platform::GpuContext* getContext() = 0;
};

} // namespace orb
