/*
 * Filters state requests before they reach the GPU context. A request equal to the remembered one
 * ends at once; otherwise it is remembered, its object is looked up by description, created
 * through the device if new, and bound through the context. Both pointers come from init, which
 * has to run before the first set. Rasterizer states and input layouts are created by init itself,
 * so the vertex shaders' code must be ready by then.
 */
#include "Graphics/PipelineStates.hpp"

#include "Graphics/GpuDescriptions.hpp"
#include "Graphics/IOrbelShader.hpp"

namespace orb {

// ---- blend --------------------------------------------------------------------------------------

void BlendStateCache::init(platform::GpuDevice* device, platform::GpuContext* context) {
    m_device = device;
    m_context = context;
}

void BlendStateCache::set(const BlendState& state) {
    if (state == m_current) {
        return;
    }
    m_current = state;
    auto it = m_objects.find(state);
    if (it == m_objects.end()) {
        auto object = m_device ? m_device->createBlendState(GpuBlendDescOf(state)) : nullptr;
        if (!object) {
            return;
        }
        it = m_objects.emplace(state, std::move(object)).first;
    }
    if (m_context) {
        m_context->setBlendState(it->second.get());
    }
}

// ---- rasterizer ---------------------------------------------------------------------------------

bool RasterizerStates::init(platform::GpuDevice* device, platform::GpuContext* context) {
    m_context = context;
    // Row i becomes index i + 1 for set: 1 is solid without culling, 2 solid with back faces
    // culled, 3 and 4 the same in wireframe. Reordering the rows changes what callers' indices
    // mean.
    const platform::GpuRasterizerDesc descs[4] = {{platform::GpuFill::Solid, platform::GpuCull::None},
                                        {platform::GpuFill::Solid, platform::GpuCull::Back},
                                        {platform::GpuFill::Wireframe, platform::GpuCull::None},
                                        {platform::GpuFill::Wireframe, platform::GpuCull::Back}};
    for (int i = 0; i < 4; ++i) {
        m_states[i + 1] = device ? device->createRasterizerState(descs[i]) : nullptr;
        if (!m_states[i + 1]) {
            return false;
        }
    }
    set(1);
    return true;
}

// Index 0 passes the range check but its entry is never filled, so going back to 0 hands the
// context a null state. Numbers above 4 are ignored.
void RasterizerStates::set(std::uint32_t index) {
    if (index == m_current || index > 4) {
        return;
    }
    m_current = index;
    if (m_context) {
        m_context->setRasterizerState(m_states[index].get());
    }
}

// ---- depth-stencil --------------------------------------------------------------------------------

void DepthStencilCache::init(platform::GpuDevice* device, platform::GpuContext* context) {
    m_device = device;
    m_context = context;
}

// Finds or makes the object for the current depth and stencil pair. The reference value is not
// part of the key because bind passes it separately: stepping m_value from 1 to 2 reuses one
// object.
platform::GpuDepthStencilState* DepthStencilCache::object() {
    const auto key = std::make_pair(m_depth, m_stencil);
    auto it = m_objects.find(key);
    if (it == m_objects.end()) {
        auto created =
            m_device ? m_device->createDepthStencilState(GpuDepthStencilDescOf(m_depth, m_stencil)) : nullptr;
        if (!created) {
            return nullptr;
        }
        it = m_objects.emplace(key, std::move(created)).first;
    }
    return it->second.get();
}

// One GPU object holds both the depth and the stencil settings, so a change to either, or to the
// reference value, binds all three together.
void DepthStencilCache::bind() {
    platform::GpuDepthStencilState* state = object();
    if (state && m_context) {
        m_context->setDepthStencilState(state, m_value);
    }
}

void DepthStencilCache::setDepth(const DepthState& state) {
    if (state == m_depth) {
        return;
    }
    m_depth = state;
    bind();
}

void DepthStencilCache::setStencil(const StencilState& state) {
    if (state == m_stencil) {
        return;
    }
    m_stencil = state;
    bind();
}

void DepthStencilCache::setStencilValue(std::uint8_t value) {
    if (value == m_value) {
        return;
    }
    m_value = value;
    bind();
}

// ---- samplers --------------------------------------------------------------------------------------

void SamplerCache::init(platform::GpuDevice* device, platform::GpuContext* context) {
    m_device = device;
    m_context = context;
    // Neither D3D11 enum has a value -1, so the first real request for a stage and slot differs
    // from what is stored and gets bound. Running init again restores this and forces fresh binds.
    for (auto& stage : m_current) {
        stage.fill(SamplerState{static_cast<D3D11_FILTER>(-1), static_cast<D3D11_TEXTURE_ADDRESS_MODE>(-1), 0});
    }
}

// The slot wraps at four, so 5 reads slot 1, whereas set ignores slots above 3. After a set this
// is the state withAnisotropy returned, not the raw request.
const SamplerState& SamplerCache::current(platform::GpuShaderStage stage, std::uint32_t slot) const {
    return m_current[static_cast<std::size_t>(stage)][slot & 3];
}

void SamplerCache::set(platform::GpuShaderStage stage, std::uint32_t slot, const SamplerState& requested) {
    if (slot > 3) {
        return;
    }
    // Adjusted before the comparison so that the remembered state, the map key and the description
    // given to the device are the same value.
    const SamplerState state = requested.withAnisotropy();
    SamplerState& current = m_current[static_cast<std::size_t>(stage)][slot];
    if (state == current) {
        return;
    }
    current = state;
    auto it = m_objects.find(state);
    if (it == m_objects.end()) {
        auto created = m_device ? m_device->createSamplerState(GpuSamplerDescOf(state)) : nullptr;
        if (!created) {
            return;
        }
        it = m_objects.emplace(state, std::move(created)).first;
    }
    if (m_context) {
        m_context->setSampler(stage, slot, it->second.get());
    }
}

// ---- input layouts -----------------------------------------------------------------------------------

bool InputLayoutCache::init(platform::GpuDevice* device, platform::GpuContext* context, IOrbelShader& shaders) {
    m_context = context;
    struct Layout {
        const wchar_t* name;
        const wchar_t* shader;
        std::vector<platform::GpuInputElement> elements;
        std::uint32_t stride;
        // Without it the engine still draws everything (the 2D batch then draws no points).
        bool optional = false;
    };
    // Offsets and strides are in bytes and have to match the vertex structures: Sprite is 8 + 8 +
    // 4 = 20, Mesh 12 + 12 + 8 = 32. SpritePoint spans two 20-byte records: its NORMAL starts at
    // 20, where the second record begins, and its three floats read that record's x, y and u,
    // which WritePointSprite fills with the right and bottom coordinates and the side.
    const Layout layouts[4] = {
        {L"Sprite",
         L"Sprite",
         {{"POSITION", platform::GpuElementFormat::Float2, 0},
          {"TEXCOORD", platform::GpuElementFormat::Float2, 8},
          {"COLOR", platform::GpuElementFormat::UByte4Norm, 16}},
         20},
        // A square sprite drawn as a point: two of the batch's vertex records, the second holding
        // the bottom-right texture coordinates and the side in pixels (see CD3D11Sprite).
        {L"SpritePoint",
         L"SpritePoint",
         {{"POSITION", platform::GpuElementFormat::Float2, 0},
          {"TEXCOORD", platform::GpuElementFormat::Float2, 8},
          {"COLOR", platform::GpuElementFormat::UByte4Norm, 16},
          {"NORMAL", platform::GpuElementFormat::Float3, 20}},
         40,
         true},
        {L"Mesh",
         L"MeshForward",
         {{"POSITION", platform::GpuElementFormat::Float3, 0},
          {"NORMAL", platform::GpuElementFormat::Float3, 12},
          {"TEXCOORD", platform::GpuElementFormat::Float2, 24}},
         32},
        {L"ScreenQuad",
         L"ScreenQuad",
         {{"POSITION", platform::GpuElementFormat::Float2, 0}, {"TEXCOORD", platform::GpuElementFormat::Float2, 8}},
         16},
    };
    for (const Layout& layout : layouts) {
        auto created = device
            ? device->createInputLayout(layout.elements, layout.stride, shaders.getVSCode(layout.shader))
            : nullptr;
        if (!created) {
            // A skipped layout has no map entry, so find returns null for its name and a caller
            // can tell that points are unavailable.
            if (layout.optional) {
                continue;
            }
            return false;
        }
        m_layouts[layout.name] = std::move(created);
    }
    return true;
}

platform::GpuInputLayout* InputLayoutCache::find(const std::wstring& name) const {
    const auto it = m_layouts.find(name);
    return it == m_layouts.end() ? nullptr : it->second.get();
}

void InputLayoutCache::set(platform::GpuInputLayout* layout) {
    // Null is a valid request and m_current starts as null too; m_anySet keeps a first
    // set(nullptr) from being taken for a repeat.
    if (m_anySet && layout == m_current) {
        return;
    }
    m_anySet = true;
    m_current = layout;
    if (m_context) {
        m_context->setInputLayout(layout);
    }
}

} // namespace orb
