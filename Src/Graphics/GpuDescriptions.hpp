#pragma once

// The engine's formats and pipeline-state descriptions in the GPU port's own terms. Converted
// once, when a texture or a state object is made; never per draw.

#include <optional>

#include "Orbel/Graphics.hpp"
#include "Platform/Gpu.hpp"

namespace orb {

// Unknown for a code the port has no format for (the device then refuses it).
platform::GpuFormat GpuFormatOf(DXGI_FORMAT format);
DXGI_FORMAT DxgiFormatOf(platform::GpuFormat format);

// Empty when a value of the description is none the engine defines: no object is made for it.
std::optional<platform::GpuBlendDesc> GpuBlendDescOf(const BlendState& state);
std::optional<platform::GpuSamplerDesc> GpuSamplerDescOf(const SamplerState& state);
std::optional<platform::GpuDepthStencilDesc> GpuDepthStencilDescOf(const DepthState& depth,
                                                                   const StencilState& stencil);

} // namespace orb
