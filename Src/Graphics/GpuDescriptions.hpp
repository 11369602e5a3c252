#pragma once

// The engine's formats and pipeline-state descriptions in the GPU port's own terms. Converted
// once, when a texture or a state object is made; never per draw.

#include "Orbel/Graphics.hpp"
#include "Platform/Gpu.hpp"

namespace orb {

// Unknown for a code the port has no format for (the device then refuses it).
platform::GpuFormat GpuFormatOf(DXGI_FORMAT format);
DXGI_FORMAT DxgiFormatOf(platform::GpuFormat format);

// A value of the description that the engine does not define (an unset state, a code out of
// range) leaves the result not valid: a device makes no object of it.
platform::GpuBlendDesc GpuBlendDescOf(const BlendState& state);
platform::GpuSamplerDesc GpuSamplerDescOf(const SamplerState& state);
platform::GpuDepthStencilDesc GpuDepthStencilDescOf(const DepthState& depth, const StencilState& stencil);

} // namespace orb
