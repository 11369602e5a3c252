// The engine's formats and state descriptions in the GPU port's terms, and the values that leave
// a description not valid (a device makes nothing of it).

#include <gtest/gtest.h>

#include <optional>

#include "Graphics/GpuDescriptions.hpp"

namespace orb {
namespace {

using platform::GpuAddress;
using platform::GpuBlendFactor;
using platform::GpuBlendOp;
using platform::GpuComparison;
using platform::GpuFormat;
using platform::GpuStencilOp;

// Each row is checked in both directions, so a pair in the table has to map one to one: two DXGI
// values sharing a GpuFormat would fail on the way back.
TEST(GpuDescriptionsTest, FormatsGoBothWays) {
    const struct {
        DXGI_FORMAT dxgi;
        GpuFormat gpu;
    } cases[] = {
        {DXGI_FORMAT_R8G8B8A8_UNORM, GpuFormat::Rgba8},
        {DXGI_FORMAT_A8_UNORM, GpuFormat::Alpha8},
        {DXGI_FORMAT_R32_FLOAT, GpuFormat::R32Float},
        {DXGI_FORMAT_R10G10B10A2_UNORM, GpuFormat::Rgb10A2},
        {DXGI_FORMAT_R16G16B16A16_FLOAT, GpuFormat::Rgba16Float},
        {DXGI_FORMAT_D24_UNORM_S8_UINT, GpuFormat::Depth24Stencil8},
        {DXGI_FORMAT_UNKNOWN, GpuFormat::Unknown},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GpuFormatOf(c.dxgi), c.gpu) << c.dxgi;
        EXPECT_EQ(DxgiFormatOf(c.gpu), c.dxgi) << c.dxgi;
    }
    // A DXGI value outside the table falls back to Unknown. As Unknown maps back to
    // DXGI_FORMAT_UNKNOWN, such a value does not survive a round trip.
    EXPECT_EQ(GpuFormatOf(static_cast<DXGI_FORMAT>(87)), GpuFormat::Unknown);
}

// A default BlendState has to come out as ordinary alpha blending. The later cases show that
// `enabled` and `valid` are separate: the first follows the state's own switch, the second says
// whether each enumerator could be translated.
TEST(GpuDescriptionsTest, BlendStates) {
    const auto standard = GpuBlendDescOf(BlendState{});
    ASSERT_TRUE(standard.valid);
    EXPECT_TRUE(standard.enabled);
    EXPECT_EQ(standard.source, GpuBlendFactor::SourceAlpha);
    EXPECT_EQ(standard.dest, GpuBlendFactor::InverseSourceAlpha);
    EXPECT_EQ(standard.op, GpuBlendOp::Add);

    // Blending is switched off here, yet the factors and the operation are still translated and
    // the description stays valid.
    const auto others =
        GpuBlendDescOf(BlendState{false, D3D11_BLEND_INV_BLEND_FACTOR, D3D11_BLEND_ZERO, D3D11_BLEND_OP_MAX});
    ASSERT_TRUE(others.valid);
    EXPECT_FALSE(others.enabled);
    EXPECT_EQ(others.source, GpuBlendFactor::InverseConstant);
    EXPECT_EQ(others.dest, GpuBlendFactor::Zero);
    EXPECT_EQ(others.op, GpuBlendOp::Max);

    // Each of the three refusals has exactly one bad field, so a failure points at the check for
    // that field. D3D11_BLEND has no enumerator 12 (the list jumps from 11 to 14) and starts at 1,
    // and D3D11_BLEND_OP ends at 5.
    EXPECT_FALSE(
        GpuBlendDescOf(BlendState{true, static_cast<D3D11_BLEND>(12), D3D11_BLEND_ONE, D3D11_BLEND_OP_ADD}).valid);
    EXPECT_FALSE(
        GpuBlendDescOf(BlendState{true, D3D11_BLEND_ONE, static_cast<D3D11_BLEND>(0), D3D11_BLEND_OP_ADD}).valid);
    EXPECT_FALSE(
        GpuBlendDescOf(BlendState{true, D3D11_BLEND_ONE, D3D11_BLEND_ONE, static_cast<D3D11_BLEND_OP>(6)}).valid);
}

// A filter is split into three linear flags, and the anisotropy limit is passed on only for the
// anisotropic filter: linear with 4 gives 0, anisotropic with 4 gives 4, anisotropic with -2 gives
// 0.
TEST(GpuDescriptionsTest, Samplers) {
    struct Expected {
        bool minLinear, magLinear, mipLinear;
        std::uint32_t maxAnisotropy;
        GpuAddress address;
    };
    const struct {
        SamplerState state;
        // Empty means that the description must come out not valid, as for a filter or address
        // value that D3D11 does not define.
        std::optional<Expected> expected;
    } cases[] = {
        {{D3D11_FILTER_MIN_MAG_MIP_POINT, D3D11_TEXTURE_ADDRESS_CLAMP, 0},
         Expected{false, false, false, 0, GpuAddress::Clamp}},
        {{D3D11_FILTER_MIN_MAG_POINT_MIP_LINEAR, D3D11_TEXTURE_ADDRESS_WRAP, 0},
         Expected{false, false, true, 0, GpuAddress::Wrap}},
        {{D3D11_FILTER_MIN_POINT_MAG_LINEAR_MIP_POINT, D3D11_TEXTURE_ADDRESS_MIRROR, 0},
         Expected{false, true, false, 0, GpuAddress::Mirror}},
        {{D3D11_FILTER_MIN_LINEAR_MAG_MIP_POINT, D3D11_TEXTURE_ADDRESS_BORDER, 0},
         Expected{true, false, false, 0, GpuAddress::Border}},
        {{D3D11_FILTER_MIN_MAG_MIP_LINEAR, D3D11_TEXTURE_ADDRESS_MIRROR_ONCE, 4},
         Expected{true, true, true, 0, GpuAddress::MirrorOnce}},
        {{D3D11_FILTER_ANISOTROPIC, D3D11_TEXTURE_ADDRESS_WRAP, 4}, Expected{true, true, true, 4, GpuAddress::Wrap}},
        {{D3D11_FILTER_ANISOTROPIC, D3D11_TEXTURE_ADDRESS_WRAP, 0}, Expected{true, true, true, 0, GpuAddress::Wrap}},
        {{D3D11_FILTER_ANISOTROPIC, D3D11_TEXTURE_ADDRESS_WRAP, -2}, Expected{true, true, true, 0, GpuAddress::Wrap}},
        {{static_cast<D3D11_FILTER>(0x2), D3D11_TEXTURE_ADDRESS_WRAP, 0}, std::nullopt},
        {{static_cast<D3D11_FILTER>(-1), D3D11_TEXTURE_ADDRESS_WRAP, 0}, std::nullopt},
        {{D3D11_FILTER_MIN_MAG_MIP_POINT, static_cast<D3D11_TEXTURE_ADDRESS_MODE>(0), 0}, std::nullopt},
        {{D3D11_FILTER_MIN_MAG_MIP_POINT, static_cast<D3D11_TEXTURE_ADDRESS_MODE>(6), 0}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "filter " << c.state.filter << ", address " << c.state.address);
        const auto desc = GpuSamplerDescOf(c.state);
        // An assertion rather than an expectation, because the lines below dereference `expected`,
        // which is empty for the rows that are not valid.
        ASSERT_EQ(desc.valid, c.expected.has_value());
        if (!desc.valid) {
            continue;
        }
        EXPECT_EQ(desc.minLinear, c.expected->minLinear);
        EXPECT_EQ(desc.magLinear, c.expected->magLinear);
        EXPECT_EQ(desc.mipLinear, c.expected->mipLinear);
        EXPECT_EQ(desc.maxAnisotropy, c.expected->maxAnisotropy);
        EXPECT_EQ(desc.address, c.expected->address);
        // The same for each valid row, since a SamplerState here carries only filter, address and
        // anisotropy.
        EXPECT_EQ(desc.lodBias, 0.0f);
        EXPECT_EQ(desc.minLod, 0.0f);
    }
}

// Covers the default states, the write and stencil settings, and then values that must be refused.
// A default DepthState is valid although it switches the depth test off.
TEST(GpuDescriptionsTest, DepthStencilStates) {
    const auto none = GpuDepthStencilDescOf(DepthState{}, StencilState{});
    ASSERT_TRUE(none.valid);
    EXPECT_FALSE(none.depthTest);
    EXPECT_FALSE(none.depthWrite);
    EXPECT_EQ(none.depthFunc, GpuComparison::LessEqual);
    EXPECT_FALSE(none.stencilTest);
    EXPECT_EQ(none.stencilFunc, GpuComparison::Always);
    EXPECT_EQ(none.stencilPass, GpuStencilOp::Keep);
    EXPECT_EQ(none.readMask, 0xFF);
    EXPECT_EQ(none.writeMask, 0xFF);

    // The 1 in the depth state turns depth writes on. The saturating increment must stay apart
    // from the wrapping one, which D3D11 lists as a separate operation.
    const auto masked = GpuDepthStencilDescOf(
        DepthState{true, 1}, StencilState{true, false, D3D11_STENCIL_OP_INCR_SAT, D3D11_COMPARISON_NEVER});
    ASSERT_TRUE(masked.valid);
    EXPECT_TRUE(masked.depthTest);
    EXPECT_TRUE(masked.depthWrite);
    EXPECT_TRUE(masked.stencilTest);
    EXPECT_EQ(masked.stencilFunc, GpuComparison::Never);
    EXPECT_EQ(masked.stencilPass, GpuStencilOp::IncrementSaturated);

    // Stencil settings are translated independently of depth, which is left at its default here.
    const auto last = GpuDepthStencilDescOf(
        DepthState{}, StencilState{true, true, D3D11_STENCIL_OP_DECR, D3D11_COMPARISON_GREATER_EQUAL});
    ASSERT_TRUE(last.valid);
    EXPECT_EQ(last.stencilFunc, GpuComparison::GreaterEqual);
    EXPECT_EQ(last.stencilPass, GpuStencilOp::Decrement);

    // The depth state that nothing has set yet, and values the engine does not define.
    EXPECT_FALSE(GpuDepthStencilDescOf(DepthState{false, -1}, StencilState{}).valid);
    // Only 0 and 1 are accepted as the second depth field: 2 is refused with the test on, just as
    // -1 is refused above with the test off.
    EXPECT_FALSE(GpuDepthStencilDescOf(DepthState{true, 2}, StencilState{}).valid);
    // D3D11 comparison functions start at 1, so 0 is refused. The stencil test is on, and the
    // other fields are good.
    EXPECT_FALSE(
        GpuDepthStencilDescOf(DepthState{},
                              StencilState{true, false, D3D11_STENCIL_OP_KEEP, static_cast<D3D11_COMPARISON_FUNC>(0)})
            .valid);
    // D3D11 stencil operations run from 1 to 8, so 9 is one past the last.
    EXPECT_FALSE(GpuDepthStencilDescOf(
                     DepthState{}, StencilState{true, false, static_cast<D3D11_STENCIL_OP>(9), D3D11_COMPARISON_ALWAYS})
                     .valid);
}

} // namespace
} // namespace orb
