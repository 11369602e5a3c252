/*
 * Implements the mesh interface by storing the platform device and context given to init, which
 * creates nothing and returns true.
 */
#pragma once

#include "Stubs/Scene/IOrbelMesh.hpp"

namespace orb {

class CD3D11Mesh final : public IOrbelMesh {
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
