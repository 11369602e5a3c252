#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Graphics/IOrbelGraphics.hpp"
#include "Graphics/PipelineStates.hpp"
#include "Graphics/RenderTargets.hpp"
#include "Graphics/UnchangedFrames.hpp"
#include "Platform/GpuSwapChain.hpp"

namespace orb {

namespace platform {
class GpuPlatform;
} // namespace platform
class IOrbelShader;
class IOrbelTexture;
class IOrbelSprite;

// The device holder: the GL platform with its device and context.
struct GraphicsDevice {
    std::unique_ptr<platform::GpuPlatform> platform;
    platform::GpuDevice* device = nullptr;
    platform::GpuContext* context = nullptr;
    bool hardware = false;
};

// The window's swap chain, its display modes and the screenshot request.
struct D3D11SwapChain {
    std::unique_ptr<platform::GpuSwapChain> swapChain;
    std::vector<platform::DisplayMode> modes;
    Image capturedScreen;
    std::optional<std::wstring> screenshotRequest;
};

class CD3D11Graphics final : public IOrbelGraphics {
public:
    CD3D11Graphics();
    ~CD3D11Graphics() override;

    bool init(void* window, std::int32_t width, std::int32_t height, bool windowed) override;
    std::vector<Size> getFullscreenResolutions() override;
    bool changeScreenMode(bool fullscreen, std::int32_t width, std::int32_t height) override;
    bool ResizeBuffer(std::int32_t width, std::int32_t height) override;
    bool present() override;
    void clear() override;
    void drawGUI() override;
    bool renderSpritesToFinalized() override;
    bool render() override;
    void setClearColor(const std::wstring& name, const ColorF& color) override;
    const Size& getRenderTargetSize() const override;
    bool mainHasPixelPerUnit() const override { return m_targets.mainHasPixelPerUnit(); }
    void requestScreenshot(const std::optional<std::wstring>& path) override;
    const Image& getCapturedScreen() const override;
    void setBlendState(const BlendState& state) override;
    void setRasterizerState(std::uint32_t index) override;
    void setDepthState(const DepthState& state) override;
    void setStencilState(const StencilState& state) override;
    void setStencilValue(std::uint8_t value) override;
    void setVSSamplerState(std::uint32_t slot, const SamplerState& state) override;
    void setPSSamplerState(std::uint32_t slot, const SamplerState& state) override;
    void setInputLayout(const std::wstring& name) override;
    platform::GpuInputLayout* inputLayout(const std::wstring& name) override { return m_inputLayouts.find(name); }
    void setInputLayout(platform::GpuInputLayout* layout) override { m_inputLayouts.set(layout); }
    bool setLightAccumulationQuality(std::uint32_t percent) override;
    void setRenderHook(RenderHook hook, std::uint32_t stage, std::uintptr_t argument) override;
    platform::GpuContext* getContext() override;

    // init on a platform made elsewhere (null with its reason when that failed); tests use it
    // to put a stand-in under the device.
    bool initOn(std::unique_ptr<platform::GpuPlatform> platform, const std::wstring& error, std::int32_t width,
                std::int32_t height, bool windowed);

    // Inspection for tests.
    const RenderTargetManager& renderTargets() const { return m_targets; }
    std::uint32_t sampleCount() const { return m_sampleCount; }
    std::uint32_t sampleQuality() const { return m_sampleQuality; }
    // Frames presented, and frames left undrawn because they showed what was on screen.
    const UnchangedFrames& unchangedFrames() const { return m_unchanged; }
    bool isHardware() const { return m_device.hardware; }
    bool isFullscreen() const;
    platform::GpuSwapChain* swapChain() { return m_swapChain.swapChain.get(); }
    const std::vector<platform::DisplayMode>& displayModes() const { return m_swapChain.modes; }
    void setDisplayModesForTesting(std::vector<platform::DisplayMode> modes) { m_swapChain.modes = std::move(modes); }

    // Pure rules, shared with tests.
    static std::vector<Size> FullscreenResolutions(const std::vector<platform::DisplayMode>& modes);
    static const platform::DisplayMode* ChooseDisplayMode(const std::vector<platform::DisplayMode>& modes, std::int32_t width,
                                                std::int32_t height);
    // Count and quality from the quality levels per count (index = count) and the maximum count.
    static void ChooseMultisample(platform::GpuDevice& device, std::uint32_t maxCount, std::uint32_t& count,
                                  std::uint32_t& quality);
    static std::wstring FeatureLevelName(std::uint32_t level);

private:
    bool createDevice(std::unique_ptr<platform::GpuPlatform> platform, const std::wstring& error);
    bool initSceneSubsystems();
    bool createSwapChain(std::int32_t width, std::int32_t height, bool windowed);
    bool createTargets(std::int32_t width, std::int32_t height);
    bool optimizeBuffer(std::int32_t width, std::int32_t height);
    void restoreTargets(const Size& size);
    bool captureScreen();
    void runHook(std::uint32_t stage);
    FrameInputs currentFrameInputs() const;
    void clearIfPending();
    bool presentDrawnFrame();
    // Whether the back buffer still holds the frame after it was presented (not the window's own).
    bool backBufferKeepsFrame();
    // Saves the captured frame where the pending request asks (when captured), and ends the request.
    void saveScreenshot(bool captured);
    // Draws the frame the 2D batch holds into "Main".
    void drawRecordedFrame();

    GraphicsDevice m_device;
    std::uint32_t m_sampleCount = 1;
    std::uint32_t m_sampleQuality = 0;
    D3D11SwapChain m_swapChain;
    RenderTargetManager m_targets;
    BlendStateCache m_blend;
    RasterizerStates m_rasterizer;
    DepthStencilCache m_depthStencil;
    SamplerCache m_samplers;
    InputLayoutCache m_inputLayouts;
    std::array<RenderHook, 4> m_hooks;
    std::array<std::uintptr_t, 4> m_hookArguments{};
    UnchangedFrames m_unchanged;
    FrameInputs m_frameInputs;       // of the frame being rendered
    bool m_frameRepeatable = false;  // the frame being rendered may be compared with the next
    bool m_skipFrame = false;        // the frame being rendered is the one on screen
    bool m_clearPending = false;     // the targets are cleared when the next frame is drawn
    bool m_drewBeforeRender = false; // the batch was drawn to "Finalized" before render()
    bool m_buffersBehind = false;    // the last change left the targets on a buffer not (yet) resized
};

} // namespace orb
