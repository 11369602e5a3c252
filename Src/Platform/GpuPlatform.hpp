#pragma once

// The OpenGL context behind the engine's window. It is created on the window thread during
// graphics start-up, used by the main thread for every frame (it becomes current wherever it is
// used), and destroyed with the graphics subsystem.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "Platform/Gpu.hpp"
#include "Platform/GpuSwapChain.hpp"

namespace orb::platform {

// Releases whatever GL context is current on the calling thread (the main thread calls this
// when the application's entry function returns).
void ReleaseCurrentGpuContext();

// Chooses Mesa's software rasteriser. Must run before the window (and so GL) is created.
void SelectSoftwareRasterizer(bool software);

// True when ORB_GL_SOFTWARE_AS_HARDWARE=1 asks to take a software GL driver as the hardware
// device (its multisampling, no software notice).
bool SoftwareTakenAsHardware();

// A GPU device, its context and the swap chain on the application window.
class GpuPlatform {
public:
    virtual ~GpuPlatform() = default;

    // Creates a GL 3.3 core context on the window (an SDL_Window*); when the driver cannot make
    // one, tries the software rasteriser next (its adapter then reports itself as software).
    // Null with a reason when neither works.
    static std::unique_ptr<GpuPlatform> Create(void* sdlWindow, std::wstring& error);

    virtual GpuDevice& device() = 0;
    virtual GpuContext& context() = 0;
    virtual GpuAdapterInfo adapterInfo() = 0;
    virtual std::unique_ptr<GpuSwapChain> createSwapChain(std::int32_t width, std::int32_t height,
                                                          std::uint32_t samples, std::uint32_t quality,
                                                          bool windowed) = 0;
    // Lets go of the context on this thread so that another thread can take it.
    virtual void releaseCurrent() = 0;
};

} // namespace orb::platform
