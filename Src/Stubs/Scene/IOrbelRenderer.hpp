#pragma once

namespace orb {

namespace platform {
class GpuDevice;
class GpuContext;
} // namespace platform

// 3D renderers. The engine draws no 3D content; init only keeps the device it is handed.
class IOrbelRenderer {
public:
    virtual ~IOrbelRenderer() = default;
    // Called by the graphics subsystem's start-up with its device and context.
    virtual bool init(platform::GpuDevice* device, platform::GpuContext* context) = 0;
};

} // namespace orb
