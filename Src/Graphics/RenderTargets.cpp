#include "Graphics/RenderTargets.hpp"

#include <algorithm>
#include <cmath>

#include "Graphics/GraphicsServices.hpp"

namespace orb {

RenderTargetManager::RenderTargetManager() : m_clearColors(8), m_targets(8), m_depths(8) {
    m_clearColors.max_load_factor(1.0f);
    m_targets.max_load_factor(1.0f);
    m_depths.max_load_factor(1.0f);
}

Size RenderTargetManager::LightAccumulationSize(const Size& window, std::uint32_t percent) {
    if (percent == 100) {
        return window;
    }
    const double factor = std::sqrt(percent / 100.0);
    return Size{std::max(4, static_cast<std::int32_t>(window.width * factor)),
                std::max(4, static_cast<std::int32_t>(window.height * factor))};
}

bool RenderTargetManager::createColor(const std::wstring& name, std::int32_t width, std::int32_t height,
                                      DXGI_FORMAT format) {
    platform::GpuTextureDesc desc;
    desc.width = width;
    desc.height = height;
    desc.format = format;
    desc.bind = platform::GpuBind::RenderTarget | platform::GpuBind::ShaderResource;
    auto texture = m_device ? m_device->createTexture(desc, nullptr) : nullptr;
    if (!texture) {
        GraphicsLog(LogFail, L"レンダリングターゲットビューの作成に失敗しました。");
        return false;
    }
    auto target = std::make_shared<D3D11RenderTarget>();
    target->texture = texture.get();
    target->owned = std::move(texture);
    target->width = width;
    target->height = height;
    target->format = format;
    target->shaderResource = true;
    m_targets[name] = std::move(target);
    return true;
}

bool RenderTargetManager::createDepth(const std::wstring& name, std::int32_t width, std::int32_t height,
                                      std::uint32_t samples, std::uint32_t quality) {
    platform::GpuTextureDesc desc;
    desc.width = width;
    desc.height = height;
    desc.format = DXGI_FORMAT_D24_UNORM_S8_UINT;
    desc.samples = samples;
    desc.quality = quality;
    desc.bind = platform::GpuBind::DepthStencil;
    auto texture = m_device ? m_device->createTexture(desc, nullptr) : nullptr;
    if (!texture) {
        GraphicsLog(LogFail, L"深度ステンシルテクスチャの作成に失敗しました。");
        return false;
    }
    auto depth = std::make_shared<D3D11DepthStencil>();
    depth->texture = std::move(texture);
    depth->width = width;
    depth->height = height;
    m_depths[name] = std::move(depth);
    return true;
}

void RenderTargetManager::setDefaultClearColors() {
    const ColorF main(Color(11, 22, 33, 255));
    m_clearColors.try_emplace(L"Main", main);
    m_clearColors.try_emplace(L"G-Buffer.Albedo", ColorF(0, 0, 0, 0));
    m_clearColors.try_emplace(L"G-Buffer.Depth", ColorF(0, 0, 0, 0));
    m_clearColors.try_emplace(L"LightAccumulation", ColorF(0, 0, 0, 0));
    m_clearColors.try_emplace(L"G-Buffer.Normal", ColorF(0.5, 0.5, 0.5, 0));
    const ColorF& current = m_clearColors[L"Main"];
    m_clearColors.try_emplace(L"Finalized", ColorF(current.r, current.g, current.b, current.luma()));
}

bool RenderTargetManager::create(platform::GpuDevice* device, platform::GpuContext* context, platform::GpuTexture* backBuffer, std::int32_t width,
                                 std::int32_t height, std::uint32_t samples, std::uint32_t quality) {
    m_device = device;
    m_context = context;
    m_size = Size{width, height};
    if (!backBuffer) {
        GraphicsLog(LogFail, L"スワップチェーンからのバックバッファ取得に失敗しました。");
        return false;
    }
    auto main = std::make_shared<D3D11RenderTarget>();
    main->texture = backBuffer;
    main->width = backBuffer->width;
    main->height = backBuffer->height;
    main->format = backBuffer->format;
    m_targets[L"Main"] = std::move(main);

    const Size light = lightAccumulationSize();
    if (!createDepth(L"Main", width, height, samples, quality) ||
        !createColor(L"G-Buffer.Albedo", width, height, DXGI_FORMAT_R8G8B8A8_UNORM) ||
        !createColor(L"G-Buffer.Depth", width, height, DXGI_FORMAT_R32_FLOAT) ||
        !createColor(L"G-Buffer.Normal", width, height, DXGI_FORMAT_R10G10B10A2_UNORM) ||
        !createColor(L"LightAccumulation", light.width, light.height, DXGI_FORMAT_R16G16B16A16_FLOAT) ||
        !createColor(L"Finalized", width, height, DXGI_FORMAT_R16G16B16A16_FLOAT) ||
        !createDepth(L"G-Buffer", width, height, 1, 0)) {
        return false;
    }
    bind(L"Main", L"", L"", L"Main");
    setDefaultClearColors();
    setViewport(width, height);
    return true;
}

void RenderTargetManager::release() {
    if (m_context) {
        platform::GpuTexture* none[3] = {nullptr, nullptr, nullptr};
        m_context->setRenderTargets(none, nullptr);
    }
    m_boundTargets = {};
    m_boundDepth.clear();
    m_targets = decltype(m_targets)(8);
    m_targets.max_load_factor(1.0f);
    m_depths = decltype(m_depths)(8);
    m_depths.max_load_factor(1.0f);
}

const D3D11RenderTarget* RenderTargetManager::target(const std::wstring& name) const {
    const auto it = m_targets.find(name);
    return it == m_targets.end() ? nullptr : it->second.get();
}

const D3D11DepthStencil* RenderTargetManager::depthStencil(const std::wstring& name) const {
    const auto it = m_depths.find(name);
    return it == m_depths.end() ? nullptr : it->second.get();
}

const ColorF* RenderTargetManager::clearColor(const std::wstring& name) const {
    const auto it = m_clearColors.find(name);
    return it == m_clearColors.end() ? nullptr : &it->second;
}

void RenderTargetManager::bind(const std::wstring& c0, const std::wstring& c1, const std::wstring& c2,
                               const std::wstring& depth) {
    m_boundTargets = {c0, c1, c2};
    m_boundDepth = depth;
    if (!m_context) {
        return;
    }
    platform::GpuTexture* views[3] = {nullptr, nullptr, nullptr};
    for (int i = 0; i < 3; ++i) {
        if (const D3D11RenderTarget* t = m_boundTargets[i].empty() ? nullptr : target(m_boundTargets[i])) {
            views[i] = t->texture;
        }
    }
    const D3D11DepthStencil* d = depth.empty() ? nullptr : depthStencil(depth);
    m_context->setRenderTargets(views, d ? d->texture.get() : nullptr);
}

void RenderTargetManager::bindTextures(const std::wstring& t0, const std::wstring& t1) {
    m_boundTextures = {t0, t1};
    if (!m_context) {
        return;
    }
    for (std::uint32_t slot = 0; slot < 2; ++slot) {
        const D3D11RenderTarget* t = m_boundTextures[slot].empty() ? nullptr : target(m_boundTextures[slot]);
        m_context->setShaderResources(platform::GpuShaderStage::Pixel, slot, t && t->shaderResource ? t->texture : nullptr);
    }
}

void RenderTargetManager::setViewport(std::int32_t width, std::int32_t height) {
    if (m_context) {
        m_context->setViewport(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height), 0.0f, 1.0f);
    }
}

void RenderTargetManager::clear() {
    if (!m_context) {
        return;
    }
    auto clearColor = [&](const wchar_t* name) {
        const D3D11RenderTarget* t = target(name);
        const ColorF* c = this->clearColor(name);
        if (t && t->texture && c) {
            const float rgba[4] = {static_cast<float>(c->r), static_cast<float>(c->g), static_cast<float>(c->b),
                                   static_cast<float>(c->a)};
            m_context->clearRenderTarget(*t->texture, rgba);
        }
    };
    clearColor(L"Main");
    for (const wchar_t* name : {L"Main", L"G-Buffer"}) {
        if (const D3D11DepthStencil* d = depthStencil(name)) {
            m_context->clearDepthStencil(*d->texture, d->clearDepth, d->clearStencil);
        }
    }
    for (const wchar_t* name :
         {L"G-Buffer.Albedo", L"G-Buffer.Depth", L"G-Buffer.Normal", L"LightAccumulation", L"Finalized"}) {
        clearColor(name);
    }
}

bool RenderTargetManager::setLightAccumulationQuality(std::uint32_t percent) {
    percent = std::clamp<std::uint32_t>(percent, 1, 100);
    if (percent == m_lightPercent) {
        return true;
    }
    m_lightPercent = percent;
    m_targets.erase(L"LightAccumulation");
    const Size light = lightAccumulationSize();
    if (!m_device) {
        return true;
    }
    return createColor(L"LightAccumulation", light.width, light.height, DXGI_FORMAT_R16G16B16A16_FLOAT);
}

} // namespace orb
