#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "Platform/Gpu.hpp"

namespace orb {

// A block of shader constants owned by its user and rewritten whole.
class ConstantBuffer {
public:
    ConstantBuffer() = default;
    // Creates the GPU buffer; false when it cannot be made.
    bool create(platform::GpuDevice& device, platform::GpuContext& context, std::size_t byteSize, platform::GpuShaderStage stage, std::uint32_t slot);
    // Replaces the whole contents; false (contents unchanged) when the buffer cannot be mapped.
    bool update(const void* data);

    platform::GpuBuffer* buffer() const { return m_buffer.get(); }
    std::size_t size() const { return m_size; }
    platform::GpuShaderStage stage() const { return m_stage; }
    std::uint32_t slot() const { return m_slot; }

private:
    platform::GpuContext* m_context = nullptr;
    std::unique_ptr<platform::GpuBuffer> m_buffer;
    std::size_t m_size = 0;
    platform::GpuShaderStage m_stage = platform::GpuShaderStage::Vertex;
    std::uint32_t m_slot = 0;
};

} // namespace orb
