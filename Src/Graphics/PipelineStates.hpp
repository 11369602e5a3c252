/*
 * Each class remembers the last state requested of it and compares new requests with that memory,
 * not with the context. The memory holds only while binds of that kind go through the same object;
 * after a bind made directly on the context, a set that matches the old memory is skipped. The
 * device and context are plain pointers stored by init and have to outlive their use here, while
 * the created GPU objects belong to the classes.
 */
#pragma once

// Caches that turn state descriptions into GPU state objects, make each distinct object once
// and skip binds of what is already bound.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Orbel/Graphics.hpp"
#include "Platform/Gpu.hpp"

namespace orb {

class IOrbelShader;

class BlendStateCache {
public:
    void init(platform::GpuDevice* device, platform::GpuContext* context);
    void set(const BlendState& state);
    const BlendState& current() const { return m_current; }
    std::size_t objectCount() const { return m_objects.size(); }

private:
    platform::GpuDevice* m_device = nullptr;
    platform::GpuContext* m_context = nullptr;
    std::map<BlendState, std::unique_ptr<platform::GpuBlendState>> m_objects;
    // No D3D11 blend value is -1, so the first real request differs from this and is bound.
    BlendState m_current{false, static_cast<D3D11_BLEND>(-1), static_cast<D3D11_BLEND>(-1),
                         static_cast<D3D11_BLEND_OP>(-1)};
};

class RasterizerStates {
public:
    // Creates the four states; false when one cannot be made. Binds state 1.
    bool init(platform::GpuDevice* device, platform::GpuContext* context);
    void set(std::uint32_t index);
    std::uint32_t current() const { return m_current; }

private:
    platform::GpuContext* m_context = nullptr;
    std::array<std::unique_ptr<platform::GpuRasterizerState>, 5> m_states;
    std::uint32_t m_current = 0;
};

class DepthStencilCache {
public:
    void init(platform::GpuDevice* device, platform::GpuContext* context);
    void setDepth(const DepthState& state);
    void setStencil(const StencilState& state);
    void setStencilValue(std::uint8_t value);
    const DepthState& depth() const { return m_depth; }
    const StencilState& stencil() const { return m_stencil; }
    std::uint8_t stencilValue() const { return m_value; }
    std::size_t objectCount() const { return m_objects.size(); }

private:
    platform::GpuDepthStencilState* object();
    void bind();

    platform::GpuDevice* m_device = nullptr;
    platform::GpuContext* m_context = nullptr;
    std::map<std::pair<DepthState, StencilState>, std::unique_ptr<platform::GpuDepthStencilState>> m_objects;
    // The -1 makes a first setDepth with any other value there count as a change.
    DepthState m_depth{false, -1};
    // A setStencil equal to this default does nothing by itself; the default reaches the GPU with
    // the first bind that setDepth triggers.
    StencilState m_stencil;
    std::uint8_t m_value = 0;
};

class SamplerCache {
public:
    void init(platform::GpuDevice* device, platform::GpuContext* context);
    void set(platform::GpuShaderStage stage, std::uint32_t slot, const SamplerState& state);
    const SamplerState& current(platform::GpuShaderStage stage, std::uint32_t slot) const;
    std::size_t objectCount() const { return m_objects.size(); }

private:
    platform::GpuDevice* m_device = nullptr;
    platform::GpuContext* m_context = nullptr;
    std::map<SamplerState, std::unique_ptr<platform::GpuSamplerState>> m_objects;
    // Indexed by shader stage, then by slot 0 to 3.
    std::array<std::array<SamplerState, 4>, 2> m_current;
};

class InputLayoutCache {
public:
    // Creates "Sprite", "Mesh" and "ScreenQuad" from their vertex shaders' code.
    bool init(platform::GpuDevice* device, platform::GpuContext* context, IOrbelShader& shaders);
    // A name without a layout resolves to null, and null is then set.
    void set(const std::wstring& name) { set(find(name)); }
    // A layout resolved by name once, for callers that set it every frame (null: none).
    platform::GpuInputLayout* find(const std::wstring& name) const;
    void set(platform::GpuInputLayout* layout);

private:
    platform::GpuContext* m_context = nullptr;
    // Owns the layouts that find hands out, so those pointers last until init replaces the entry
    // or the cache is destroyed.
    std::map<std::wstring, std::unique_ptr<platform::GpuInputLayout>> m_layouts;
    bool m_anySet = false;
    platform::GpuInputLayout* m_current = nullptr;
};

} // namespace orb
