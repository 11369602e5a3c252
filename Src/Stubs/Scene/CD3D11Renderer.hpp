/*
 * Implements the renderer interface by storing the platform device and context given to init; both
 * stay null until then.
 */
#pragma once

#include "Stubs/Scene/IOrbelRenderer.hpp"

namespace orb {

class CD3D11Renderer final : public IOrbelRenderer {
public:
    bool init(platform::GpuDevice* device, platform::GpuContext* context) override {
        m_device = device;
        m_context = context;
        return true;
    }

private:
    platform::GpuDevice* m_device = nullptr;
    platform::GpuContext* m_context = nullptr;
};

} // namespace orb
