/*
 * Implements the scene interface by storing the two GPU pointers given to init, which has no
 * failing path.
 */
#pragma once

#include "Scene/IOrbelScene.hpp"

namespace orb {

class CD3D11Scene final : public IOrbelScene {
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
