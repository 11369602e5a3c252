/*
 * Makes a GPU constant buffer of a fixed byte size and rewrites it whole, through the context
 * passed to create, which must outlive the buffer's use.
 */
#include "Graphics/ConstantBuffer.hpp"

#include <cstring>

namespace orb {

bool ConstantBuffer::create(platform::GpuDevice& device, platform::GpuContext& context, std::size_t byteSize, platform::GpuShaderStage stage,
                            std::uint32_t slot) {
    m_context = &context;
    m_buffer = device.createBuffer(platform::GpuBufferKind::Constant, byteSize);
    m_size = byteSize;
    m_stage = stage;
    m_slot = slot;
    return m_buffer != nullptr;
}

bool ConstantBuffer::update(const void* data) {
    if (!m_context || !m_buffer) {
        return false;
    }
    void* target = m_context->map(*m_buffer, platform::GpuMap::WriteDiscard, 0, m_size);
    if (!target) {
        return false;
    }
    // Reads m_size bytes, so data must point to at least that many.
    std::memcpy(target, data, m_size);
    m_context->unmap(*m_buffer);
    return true;
}

} // namespace orb
