/*
 * Keeps the colour and depth targets that drawing goes to, and binds, sizes and clears them.
 * create wraps the back buffer, provides its depth-stencil and sets the default clear colours and
 * the viewport; the other targets appear through ensure when bind or bindTextures first names
 * them. Two sizes run through the code: m_size in window units, from which the deferred targets
 * are sized, and m_mainSize in back-buffer pixels, and applyViewport scales by their ratio. Before
 * create is called for a new size, release has to empty the arrays, since ensure leaves existing
 * targets alone.
 */
#include "Graphics/RenderTargets.hpp"

#include <algorithm>
#include <cmath>

#include "Graphics/GpuDescriptions.hpp"
#include "Graphics/GraphicsServices.hpp"

namespace orb {

RenderTargetManager::RenderTargetManager() : m_clearColors(8) { m_clearColors.max_load_factor(1.0f); }

// The table follows the enum's order, and both lookups by name and the default clear colours go
// through it. The remainder keeps an out-of-range id inside the table.
const wchar_t* RenderTargetManager::Name(ColorTarget id) {
    static const wchar_t* const names[kColors] = {L"",
                                                  L"Main",
                                                  L"G-Buffer.Albedo",
                                                  L"G-Buffer.Depth",
                                                  L"G-Buffer.Normal",
                                                  L"LightAccumulation",
                                                  L"Finalized"};
    return names[static_cast<std::size_t>(id) % kColors];
}

const wchar_t* RenderTargetManager::Name(DepthTarget id) {
    static const wchar_t* const names[kDepths] = {L"", L"Main", L"G-Buffer"};
    return names[static_cast<std::size_t>(id) % kDepths];
}

// The percentage is a share of the pixel count, so each side scales by its square root: 25 gives a
// factor of 0.5, and 1920 × 1080 becomes 960 × 540. Sides are truncated and held to at least 4; at
// 100 the window size is returned as it is, without that minimum.
Size RenderTargetManager::LightAccumulationSize(const Size& window, std::uint32_t percent) {
    if (percent == 100) {
        return window;
    }
    const double factor = std::sqrt(percent / 100.0);
    return Size{std::max(4, static_cast<std::int32_t>(window.width * factor)),
                std::max(4, static_cast<std::int32_t>(window.height * factor))};
}

bool RenderTargetManager::createColor(ColorTarget id, std::int32_t width, std::int32_t height, DXGI_FORMAT format) {
    platform::GpuTextureDesc desc;
    desc.width = width;
    desc.height = height;
    desc.format = GpuFormatOf(format);
    desc.bind = platform::GpuBind::RenderTarget | platform::GpuBind::ShaderResource;
    auto texture = m_device ? m_device->createTexture(desc, nullptr) : nullptr;
    if (!texture) {
        GraphicsLog(LogFail, L"レンダリングターゲットビューの作成に失敗しました。");
        return false;
    }
    auto target = std::make_unique<D3D11RenderTarget>();
    // The rest of the class uses this raw pointer for owned and borrowed textures alike; it has to
    // be taken before the move empties the local.
    target->texture = texture.get();
    target->owned = std::move(texture);
    target->width = width;
    target->height = height;
    target->format = format;
    target->shaderResource = true;
    m_targets[static_cast<std::size_t>(id)] = std::move(target);
    return true;
}

bool RenderTargetManager::createDepth(DepthTarget id, std::int32_t width, std::int32_t height, std::uint32_t samples,
                                      std::uint32_t quality) {
    platform::GpuTextureDesc desc;
    desc.width = width;
    desc.height = height;
    desc.format = platform::GpuFormat::Depth24Stencil8;
    desc.samples = samples;
    desc.quality = quality;
    desc.bind = platform::GpuBind::DepthStencil;
    auto texture = m_device ? m_device->createTexture(desc, nullptr) : nullptr;
    if (!texture) {
        GraphicsLog(LogFail, L"深度ステンシルテクスチャの作成に失敗しました。");
        return false;
    }
    auto depth = std::make_unique<D3D11DepthStencil>();
    depth->texture = texture.get();
    depth->owned = std::move(texture);
    depth->width = width;
    depth->height = height;
    m_depths[static_cast<std::size_t>(id)] = std::move(depth);
    return true;
}

// try_emplace leaves existing entries alone, so a colour given to setClearColor before create, or
// kept from an earlier create, wins over these defaults.
void RenderTargetManager::setDefaultClearColors() {
    const ColorF main(Color(11, 22, 33, 255));
    m_clearColors.try_emplace(L"Main", main);
    m_clearColors.try_emplace(L"G-Buffer.Albedo", ColorF(0, 0, 0, 0));
    m_clearColors.try_emplace(L"G-Buffer.Depth", ColorF(0, 0, 0, 0));
    m_clearColors.try_emplace(L"LightAccumulation", ColorF(0, 0, 0, 0));
    m_clearColors.try_emplace(L"G-Buffer.Normal", ColorF(0.5, 0.5, 0.5, 0));
    // Finalized takes red, green and blue from whatever Main holds now, which may be a caller's
    // colour, with luma() as alpha.
    const ColorF& current = m_clearColors[L"Main"];
    m_clearColors.try_emplace(L"Finalized", ColorF(current.r, current.g, current.b, current.luma()));
    for (std::size_t i = 1; i < kColors; ++i) {
        // Pointers to unordered_map values survive rehashing, so clearTarget can do without the
        // lookup by name. The result of find is dereferenced unchecked: each target after None
        // needs a default colour above.
        m_clearById[i] = &m_clearColors.find(Name(static_cast<ColorTarget>(i)))->second;
    }
}

void RenderTargetManager::setClearColor(const std::wstring& name, const ColorF& color) {
    // An existing colour is overwritten in place, so its m_clearById pointer already shows the new
    // value; only a newly added name has to be entered there. A name that belongs to no target is
    // stored too but fills no entry.
    const auto [it, added] = m_clearColors.insert_or_assign(name, color);
    for (std::size_t i = 1; added && i < kColors; ++i) {
        if (name == Name(static_cast<ColorTarget>(i))) {
            m_clearById[i] = &it->second;
        }
    }
}

bool RenderTargetManager::create(platform::GpuDevice* device, platform::GpuContext* context,
                                 platform::GpuTexture* backBuffer, platform::GpuTexture* backDepth, std::int32_t width,
                                 std::int32_t height, std::uint32_t samples, std::uint32_t quality) {
    m_device = device;
    m_context = context;
    m_size = Size{width, height};
    if (!backBuffer) {
        GraphicsLog(LogFail, L"スワップチェーンからのバックバッファ取得に失敗しました。");
        return false;
    }
    auto main = std::make_unique<D3D11RenderTarget>();
    // The owned field is not set because the back buffer belongs to the caller, and so does a
    // depth texture passed in.
    main->texture = backBuffer;
    main->width = backBuffer->width;
    main->height = backBuffer->height;
    main->format = DxgiFormatOf(backBuffer->format);
    m_targets[static_cast<std::size_t>(ColorTarget::Main)] = std::move(main);

    // On a high-density display the back buffer has the drawable's pixels, more than the window
    // has units: its depth-stencil matches it, and drawing into it is scaled (see setViewport).
    m_mainSize = Size{backBuffer->width, backBuffer->height};
    // The deferred passes' targets are made when a frame first binds them (see ensure).
    if (backDepth != nullptr) {
        auto depth = std::make_unique<D3D11DepthStencil>();
        depth->texture = backDepth;
        depth->width = backDepth->width;
        depth->height = backDepth->height;
        m_depths[static_cast<std::size_t>(DepthTarget::Main)] = std::move(depth);
    } else if (!createDepth(DepthTarget::Main, m_mainSize.width, m_mainSize.height, samples, quality)) {
        return false;
    }
    // Binding before the default colours exist works because ensure returns at once for Main. The
    // viewport comes last since its scale depends on the bound targets and both sizes.
    bind(ColorTarget::Main, DepthTarget::Main);
    setDefaultClearColors();
    setViewport(width, height);
    return true;
}

void RenderTargetManager::release() {
    if (m_context) {
        // Unbinds the targets before their textures are destroyed, so the context is not left
        // pointing at them. The clear colours are kept for the next create.
        platform::GpuTexture* none[3] = {nullptr, nullptr, nullptr};
        m_context->setRenderTargets(none, nullptr);
    }
    m_boundTargets = {};
    m_boundDepth = DepthTarget::None;
    m_targets = {};
    m_depths = {};
}

// Null means either an unknown name or a deferred target that no binding has made yet. The pointer
// lasts until its slot is emptied or replaced, as release and a change of light accumulation
// quality do.
const D3D11RenderTarget* RenderTargetManager::target(const std::wstring& name) const {
    for (std::size_t i = 1; i < kColors; ++i) {
        if (name == Name(static_cast<ColorTarget>(i))) {
            return m_targets[i].get();
        }
    }
    return nullptr;
}

const D3D11DepthStencil* RenderTargetManager::depthStencil(const std::wstring& name) const {
    for (std::size_t i = 1; i < kDepths; ++i) {
        if (name == Name(static_cast<DepthTarget>(i))) {
            return m_depths[i].get();
        }
    }
    return nullptr;
}

const ColorF* RenderTargetManager::clearColor(const std::wstring& name) const {
    const auto it = m_clearColors.find(name);
    return it == m_clearColors.end() ? nullptr : &it->second;
}

std::array<std::wstring, 3> RenderTargetManager::boundTargets() const {
    return {Name(m_boundTargets[0]), Name(m_boundTargets[1]), Name(m_boundTargets[2])};
}

std::size_t RenderTargetManager::targetCount() const {
    std::size_t count = 0;
    for (const auto& target : m_targets) {
        count += target ? 1 : 0;
    }
    return count;
}

platform::GpuTexture* RenderTargetManager::texture(ColorTarget id) const {
    const auto& target = m_targets[static_cast<std::size_t>(id)];
    return target ? target->texture : nullptr;
}

// The targets of the deferred passes (G-buffer, light accumulation, "Finalized") take several
// times the memory of the window and a clear every frame; only frames whose render hooks ask for
// those passes use them, so each is made, cleared, at its first binding after the targets were
// (re)made. A frame that draws only 2D never pays for them.
void RenderTargetManager::ensure(ColorTarget id) {
    const std::size_t i = static_cast<std::size_t>(id);
    // The check on m_targets[i] limits the work to the first binding: a target that exists is
    // neither remade nor cleared here, so its content carries over between bindings.
    if (id == ColorTarget::None || id == ColorTarget::Main || m_targets[i] || !m_device || !m_context) {
        return;
    }
    const Size light = lightAccumulationSize();
    bool made = false;
    switch (id) {
    case ColorTarget::Albedo: made = createColor(id, m_size.width, m_size.height, DXGI_FORMAT_R8G8B8A8_UNORM); break;
    case ColorTarget::Depth: made = createColor(id, m_size.width, m_size.height, DXGI_FORMAT_R32_FLOAT); break;
    case ColorTarget::Normal: made = createColor(id, m_size.width, m_size.height, DXGI_FORMAT_R10G10B10A2_UNORM); break;
    case ColorTarget::LightAccumulation:
        made = createColor(id, light.width, light.height, DXGI_FORMAT_R16G16B16A16_FLOAT);
        break;
    case ColorTarget::Finalized:
        made = createColor(id, m_size.width, m_size.height, DXGI_FORMAT_R16G16B16A16_FLOAT);
        break;
    default: break;
    }
    if (made) {
        clearTarget(id);
    }
}

void RenderTargetManager::ensure(DepthTarget id) {
    const std::size_t i = static_cast<std::size_t>(id);
    if (id != DepthTarget::GBuffer || m_depths[i] || !m_device || !m_context) {
        return;
    }
    // Sized by m_size like the G-buffer colour targets, not by m_mainSize, because D3D11 requires
    // targets bound together to have equal sizes.
    if (createDepth(id, m_size.width, m_size.height, 1, 0)) {
        const auto& d = m_depths[i];
        m_context->clearDepthStencil(*d->texture, d->clearDepth, d->clearStencil);
    }
}

void RenderTargetManager::bind(ColorTarget c0, ColorTarget c1, ColorTarget c2, DepthTarget depth) {
    // Recorded before applyViewport runs below, because it chooses the scale from these two
    // fields.
    m_boundTargets = {c0, c1, c2};
    m_boundDepth = depth;
    if (!m_context) {
        return;
    }
    for (ColorTarget id : {c0, c1, c2}) {
        ensure(id);
    }
    ensure(depth);
    // Read only after ensure, which may just have filled the slots. None has no texture and passes
    // null for its output.
    platform::GpuTexture* views[3] = {texture(c0), texture(c1), texture(c2)};
    const auto& d = m_depths[static_cast<std::size_t>(depth)];
    m_context->setRenderTargets(views, d ? d->texture : nullptr);
    if (m_mainSize != m_size) {
        applyViewport(); // the scale goes with the back buffer
    }
}

void RenderTargetManager::bindTextures(ColorTarget t0, ColorTarget t1) {
    if (!m_context) {
        return;
    }
    const ColorTarget ids[2] = {t0, t1};
    // A target read before anything was drawn into it is made here, so the shader sees its clear
    // colour.
    ensure(t0);
    ensure(t1);
    for (std::uint32_t slot = 0; slot < 2; ++slot) {
        const auto& t = m_targets[static_cast<std::size_t>(ids[slot])];
        // Null takes the previous texture out of the slot. D3D11 does not let one texture be
        // shader input and render target at once, so passing None frees a target for drawing.
        m_context->setShaderResources(platform::GpuShaderStage::Pixel, slot,
                                      t && t->shaderResource ? t->texture : nullptr);
    }
}

void RenderTargetManager::setViewport(std::int32_t width, std::int32_t height) {
    m_viewport = Size{width, height};
    applyViewport();
}

void RenderTargetManager::applyViewport() {
    if (!m_context) {
        return;
    }
    // Sizes are in window units; the back buffer may have more pixels per unit (HiDPI), and
    // what is drawn into it is scaled so that it fills the same part of the window, sharply.
    const bool intoBackBuffer = m_boundTargets[0] == ColorTarget::Main ||
        (m_boundTargets[0] == ColorTarget::None && m_boundDepth == DepthTarget::Main);
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    // For an 800 × 600 window with a 1600 × 1200 back buffer both factors are 2, and a 400 × 300
    // viewport becomes 800 × 600 pixels; with Albedo bound first it stays 400 × 300. The checks on
    // m_size prevent a division by zero.
    if (intoBackBuffer && m_size.width > 0 && m_size.height > 0) {
        scaleX = static_cast<float>(m_mainSize.width) / static_cast<float>(m_size.width);
        scaleY = static_cast<float>(m_mainSize.height) / static_cast<float>(m_size.height);
    }
    m_context->setViewport(0.0f, 0.0f, static_cast<float>(m_viewport.width) * scaleX,
                           static_cast<float>(m_viewport.height) * scaleY, 0.0f, 1.0f);
}

void RenderTargetManager::clearTarget(ColorTarget id) {
    const std::size_t i = static_cast<std::size_t>(id);
    const ColorF* c = m_clearById[i];
    if (m_context && m_targets[i] && m_targets[i]->texture && c) {
        const float rgba[4] = {static_cast<float>(c->r), static_cast<float>(c->g), static_cast<float>(c->b),
                               static_cast<float>(c->a)};
        m_context->clearRenderTarget(*m_targets[i]->texture, rgba);
    }
}

// Works on the targets that exist, whatever is bound: while no deferred target has been made, only
// Main and its depth-stencil are cleared.
void RenderTargetManager::clear() {
    if (!m_context) {
        return;
    }
    clearTarget(ColorTarget::Main);
    for (const auto& d : m_depths) {
        if (d) {
            m_context->clearDepthStencil(*d->texture, d->clearDepth, d->clearStencil);
        }
    }
    for (ColorTarget id : {ColorTarget::Albedo, ColorTarget::Depth, ColorTarget::Normal,
                           ColorTarget::LightAccumulation, ColorTarget::Finalized}) {
        clearTarget(id);
    }
}

bool RenderTargetManager::setLightAccumulationQuality(std::uint32_t percent) {
    percent = std::clamp<std::uint32_t>(percent, 1, 100);
    if (percent == m_lightPercent) {
        return true;
    }
    m_lightPercent = percent;
    auto& light = m_targets[static_cast<std::size_t>(ColorTarget::LightAccumulation)];
    // Noted before the reset empties light. A target never made stays unmade and takes the new
    // size at its first binding, which counts as success. One that existed is remade and cleared
    // at once but not bound; that is left to the next bind or bindTextures.
    const bool inUse = light != nullptr;
    light.reset();
    if (inUse) {
        ensure(ColorTarget::LightAccumulation); // at the new size
    }
    return !inUse || light != nullptr;
}

} // namespace orb
