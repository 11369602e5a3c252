/*
 * Translates DXGI formats and Direct3D 11 state codes into the GPU port's enums and descriptions,
 * and formats back again. Formats go through one pair table that is searched in either direction;
 * state codes go through helpers that return an empty optional for a code without a counterpart.
 * The three description functions gather those optionals and set valid only if each holds a value.
 * A missing one is replaced by the default the fresh description already has, so valid has to be
 * looked at before the other fields mean anything.
 */
#include "Graphics/GpuDescriptions.hpp"

#include <algorithm>
#include <iterator>
#include <optional>

namespace orb {
namespace {

using platform::GpuAddress;
using platform::GpuBlendFactor;
using platform::GpuBlendOp;
using platform::GpuComparison;
using platform::GpuFormat;
using platform::GpuStencilOp;

struct FormatPair {
    DXGI_FORMAT dxgi;
    GpuFormat gpu;
};
// Each format stands once in each column, so a format found here survives the trip to the port and
// back. A new format needs only a row here; without one it comes out as unknown in both
// directions.
constexpr FormatPair Formats[] = {
    {DXGI_FORMAT_R8G8B8A8_UNORM, GpuFormat::Rgba8},
    {DXGI_FORMAT_A8_UNORM, GpuFormat::Alpha8},
    {DXGI_FORMAT_R32_FLOAT, GpuFormat::R32Float},
    {DXGI_FORMAT_R10G10B10A2_UNORM, GpuFormat::Rgb10A2},
    {DXGI_FORMAT_R16G16B16A16_FLOAT, GpuFormat::Rgba16Float},
    {DXGI_FORMAT_D24_UNORM_S8_UINT, GpuFormat::Depth24Stencil8},
};

// Spelled out case by case. Direct3D numbers its factors from 1, so a zeroed field lands in the
// default branch, as do the second-source (SRC1) factors.
std::optional<GpuBlendFactor> BlendFactorOf(D3D11_BLEND blend) {
    switch (blend) {
    case D3D11_BLEND_ZERO: return GpuBlendFactor::Zero;
    case D3D11_BLEND_ONE: return GpuBlendFactor::One;
    case D3D11_BLEND_SRC_COLOR: return GpuBlendFactor::SourceColor;
    case D3D11_BLEND_INV_SRC_COLOR: return GpuBlendFactor::InverseSourceColor;
    case D3D11_BLEND_SRC_ALPHA: return GpuBlendFactor::SourceAlpha;
    case D3D11_BLEND_INV_SRC_ALPHA: return GpuBlendFactor::InverseSourceAlpha;
    case D3D11_BLEND_DEST_ALPHA: return GpuBlendFactor::TargetAlpha;
    case D3D11_BLEND_INV_DEST_ALPHA: return GpuBlendFactor::InverseTargetAlpha;
    case D3D11_BLEND_DEST_COLOR: return GpuBlendFactor::TargetColor;
    case D3D11_BLEND_INV_DEST_COLOR: return GpuBlendFactor::InverseTargetColor;
    case D3D11_BLEND_SRC_ALPHA_SAT: return GpuBlendFactor::SourceAlphaSaturated;
    case D3D11_BLEND_BLEND_FACTOR: return GpuBlendFactor::Constant;
    case D3D11_BLEND_INV_BLEND_FACTOR: return GpuBlendFactor::InverseConstant;
    default: return std::nullopt;
    }
}

std::optional<GpuBlendOp> BlendOpOf(D3D11_BLEND_OP op) {
    switch (op) {
    case D3D11_BLEND_OP_ADD: return GpuBlendOp::Add;
    case D3D11_BLEND_OP_SUBTRACT: return GpuBlendOp::Subtract;
    case D3D11_BLEND_OP_REV_SUBTRACT: return GpuBlendOp::ReverseSubtract;
    case D3D11_BLEND_OP_MIN: return GpuBlendOp::Min;
    case D3D11_BLEND_OP_MAX: return GpuBlendOp::Max;
    default: return std::nullopt;
    }
}

// The comparison functions and stencil operations run 1..8 in the order of the port's.
std::optional<GpuComparison> ComparisonOf(D3D11_COMPARISON_FUNC func) {
    // Both ends are checked before the cast below, because a cast of an out-of-range code would
    // give a value that names no enumerator.
    if (func < D3D11_COMPARISON_NEVER || func > D3D11_COMPARISON_ALWAYS) {
        return std::nullopt;
    }
    // Direct3D counts from 1 and the port from 0: LESS_EQUAL is 4 and becomes 3. This holds only
    // while the port's enum keeps the same order; reordering it would still compile but select
    // other comparisons.
    return static_cast<GpuComparison>(func - D3D11_COMPARISON_NEVER);
}

std::optional<GpuStencilOp> StencilOpOf(D3D11_STENCIL_OP op) {
    if (op < D3D11_STENCIL_OP_KEEP || op > D3D11_STENCIL_OP_DECR) {
        return std::nullopt;
    }
    // The same shift by one as in ComparisonOf: KEEP, 1, becomes 0 and DECR, 8, becomes 7.
    return static_cast<GpuStencilOp>(op - D3D11_STENCIL_OP_KEEP);
}

std::optional<GpuAddress> AddressOf(D3D11_TEXTURE_ADDRESS_MODE mode) {
    switch (mode) {
    case D3D11_TEXTURE_ADDRESS_WRAP: return GpuAddress::Wrap;
    case D3D11_TEXTURE_ADDRESS_MIRROR: return GpuAddress::Mirror;
    case D3D11_TEXTURE_ADDRESS_CLAMP: return GpuAddress::Clamp;
    case D3D11_TEXTURE_ADDRESS_BORDER: return GpuAddress::Border;
    case D3D11_TEXTURE_ADDRESS_MIRROR_ONCE: return GpuAddress::MirrorOnce;
    default: return std::nullopt;
    }
}

} // namespace

GpuFormat GpuFormatOf(DXGI_FORMAT format) {
    for (const FormatPair& pair : Formats) {
        if (pair.dxgi == format) {
            return pair.gpu;
        }
    }
    return GpuFormat::Unknown;
}

DXGI_FORMAT DxgiFormatOf(GpuFormat format) {
    for (const FormatPair& pair : Formats) {
        if (pair.gpu == format) {
            return pair.dxgi;
        }
    }
    return DXGI_FORMAT_UNKNOWN;
}

platform::GpuBlendDesc GpuBlendDescOf(const BlendState& state) {
    const auto source = BlendFactorOf(state.src);
    const auto dest = BlendFactorOf(state.dest);
    const auto op = BlendOpOf(state.op);
    platform::GpuBlendDesc desc;
    desc.valid = source && dest && op;
    desc.enabled = state.enabled;
    desc.source = source.value_or(desc.source);
    desc.dest = dest.value_or(desc.dest);
    desc.op = op.value_or(desc.op);
    return desc;
}

platform::GpuSamplerDesc GpuSamplerDescOf(const SamplerState& state) {
    // The filter's bits: 0x10 linear minification, 0x04 linear magnification, 0x01 linear
    // between mip levels; anisotropic filtering is linear in all three.
    static const std::int32_t known[] = {0x0, 0x1, 0x4, 0x5, 0x10, 0x11, 0x14, 0x15, 0x55};
    const std::int32_t filter = state.filter;
    const auto address = AddressOf(state.address);
    const bool anisotropic = filter == D3D11_FILTER_ANISOTROPIC;
    platform::GpuSamplerDesc desc;
    // The list takes the eight point and linear combinations and 0x55, anisotropic. Comparison
    // filters, which have 0x80 set, are not in it, so they leave valid false even though their
    // lower bits still set the flags below. For example 0x14 is linear for minification and
    // magnification and point between mip levels.
    desc.valid = std::find(std::begin(known), std::end(known), filter) != std::end(known) && address;
    desc.minLinear = anisotropic || (filter & 0x10) != 0;
    desc.magLinear = anisotropic || (filter & 0x04) != 0;
    desc.mipLinear = anisotropic || (filter & 0x01) != 0;
    // Stays 0 for other filters and for a limit of zero or less, which also keeps a negative
    // number from turning into a huge unsigned one.
    desc.maxAnisotropy = anisotropic && state.maxAnisotropy > 0 ? static_cast<std::uint32_t>(state.maxAnisotropy) : 0;
    desc.address = address.value_or(desc.address);
    return desc;
}

platform::GpuDepthStencilDesc GpuDepthStencilDescOf(const DepthState& depth, const StencilState& stencil) {
    const auto stencilFunc = ComparisonOf(stencil.func);
    const auto stencilPass = StencilOpOf(stencil.passOp);
    platform::GpuDepthStencilDesc desc;
    // Depth is written wholly (1) or not at all (0).
    desc.valid = (depth.depthWrite == 0 || depth.depthWrite == 1) && stencilFunc && stencilPass;
    desc.depthTest = depth.depthEnable;
    desc.depthWrite = depth.depthWrite == 1;
    // Fixed rather than read from the state: a fragment at the same depth as the stored one
    // passes, so later draws at equal depth show.
    desc.depthFunc = GpuComparison::LessEqual;
    desc.stencilTest = stencil.enabled;
    desc.stencilFunc = stencilFunc.value_or(desc.stencilFunc);
    desc.stencilPass = stencilPass.value_or(desc.stencilPass);
    return desc;
}

} // namespace orb
