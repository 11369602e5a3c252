#pragma once

// The window's presentable surface: the "Main" colour target (and, when that is the window's
// own back buffer, its depth-stencil buffer), presentation with vertical sync, buffer resizing
// and the display's full-screen modes.

#include <cstdint>
#include <vector>

#include "Platform/Gpu.hpp"

namespace orb::platform {

// How a display shows a mode smaller than its own (as the display reports it).
enum class GpuModeScaling : std::uint32_t { Unspecified, Centered, Stretched };

struct DisplayMode {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint32_t refreshNumerator = 60;
    std::uint32_t refreshDenominator = 1;
    GpuModeScaling scaling = GpuModeScaling::Unspecified;
};

enum class PresentResult { Ok, Occluded, Failed };

class GpuSwapChain {
public:
    virtual ~GpuSwapChain() = default;

    // The colour buffer the frame is drawn into (the back buffer). A single-sampled frame of
    // the window's size is drawn straight into the window's own back buffer, whose contents are
    // undefined once presented: what reads it (a screenshot) reads it before present.
    virtual GpuTexture* backBuffer() = 0;
    // The depth-stencil buffer that comes with the back buffer when that is the window's own
    // (it can be bound only with it); null when the caller makes its own.
    virtual GpuTexture* depthStencilBuffer() { return nullptr; }
    virtual std::uint32_t sampleCount() const = 0;
    virtual std::uint32_t sampleQuality() const = 0;
    // Shows the back buffer, synchronised to syncInterval vertical blanks.
    virtual PresentResult present(std::uint32_t syncInterval) = 0;
    virtual bool resizeBuffers(std::int32_t width, std::int32_t height) = 0;
    // Puts the window into or out of full screen. The swap chain may outlive its window (at
    // shutdown): then leaving full screen succeeds, entering it and resizing fail, and present
    // reports Occluded.
    virtual bool setFullscreenState(bool fullscreen) = 0;
    virtual bool isFullscreen() const = 0;
    // Resizes the window (or picks the display mode in full screen).
    virtual bool resizeTarget(const DisplayMode& mode) = 0;
    // The display's modes, empty when the display cannot be asked.
    virtual std::vector<DisplayMode> displayModes() = 0;
};

} // namespace orb::platform
