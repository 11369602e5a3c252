/*
 * Implements the renderer interface by storing the two GPU pointers given to init; nothing is
 * created, so init returns true.
 */
#pragma once

#include "Scene/IOrbelRenderer.hpp"

namespace orb {

class CD3D11Renderer final : public IOrbelRenderer {
public:
    bool init(GpuDevice* device, GpuContext* context) override {
        m_device = device;
        m_context = context;
        return true;
    }

private:
    GpuDevice* m_device = nullptr;
    GpuContext* m_context = nullptr;
};

} // namespace orb
