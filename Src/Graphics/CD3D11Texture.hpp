#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Graphics/HandleTable.hpp"
#include "Graphics/IOrbelTexture.hpp"
#include "Platform/Gpu.hpp"

namespace orb {

enum class TextureUsage : std::uint32_t { Default = 0, Immutable = 1 };

// One texture: the shader-visible GPU texture and, for updatable ones, the CPU staging copy
// that refills are written into before they go to the GPU.
struct D3D11Texture {
    std::unique_ptr<platform::GpuTexture> texture;
    std::vector<std::uint8_t> staging; // rows of stagingPitch bytes (updatable textures only)
    std::uint32_t stagingPitch = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    DXGI_FORMAT format = DXGI_FORMAT_UNKNOWN;
    TextureUsage usage = TextureUsage::Immutable;
    bool mipmap = false;
    bool success = false;
};

class CD3D11Texture final : public IOrbelTexture {
public:
    CD3D11Texture();
    ~CD3D11Texture() override;

    bool init(platform::GpuDevice* device, platform::GpuContext* context) override;
    std::uint32_t createFromImage(const Image& image, bool mipmap) override;
    std::uint32_t createDynamicFromImage(const Image& image) override;
    std::uint32_t createDynamic(std::int32_t width, std::int32_t height, DXGI_FORMAT format) override;
    void release(std::uint32_t id) override;
    Size getSize(std::uint32_t id) override;
    bool hasMipmap(std::uint32_t id) override;
    DXGI_FORMAT getFormat(std::uint32_t id) override;
    bool fill(std::uint32_t id, const Image& image, bool wait) override;
    bool fill(std::uint32_t id, Color color, bool wait) override;
    bool fill(std::uint32_t id, const Image& image, bool wait, const Rect& rect) override;
    bool fill(std::uint32_t id, Color color, bool wait, const Rect& rect) override;
    bool MapFont(const Texture& texture, const Rect& rect, const std::uint8_t* glyph, std::uint32_t padding) override;
    void setPS(std::uint32_t slot, const Texture& texture) override;
    void setVS(std::uint32_t slot, const Texture& texture) override;
    std::uint64_t contentEpoch() const override { return m_contentEpoch; }

    // The record of an id (null when there is none), for the sprite batch and tests.
    std::shared_ptr<D3D11Texture> find(std::uint32_t id) const { return m_table.find(id); }
    const HandleTable<D3D11Texture>& table() const { return m_table; }
    HandleTable<D3D11Texture>& table() { return m_table; }

    // Number of mip levels made for an image of this size.
    static std::uint32_t MipLevelCount(std::int32_t width, std::int32_t height, bool mipmap);

private:
    // What a refill writes: a picture of the texture's size (image), or else one colour.
    struct FillSource {
        const Image* image = nullptr;
        Color color;
    };

    // Every fill: checks the texture and the source, writes the whole texture (rect null) or
    // the part of rect that lies on it, and uploads what changed.
    bool refill(std::uint32_t id, const FillSource& source, const Rect* rect);
    std::shared_ptr<D3D11Texture> makeImmutable(const Image& image, bool mipmap);
    std::shared_ptr<D3D11Texture> makeUpdatable(std::int32_t width, std::int32_t height, DXGI_FORMAT format,
                                                const std::uint8_t* pixels, std::uint32_t rowPitch);
    std::uint32_t addRecord(const std::shared_ptr<D3D11Texture>& record);
    void bind(platform::GpuShaderStage stage, std::uint32_t slot, const Texture& texture);

    platform::GpuDevice* m_device = nullptr;
    platform::GpuContext* m_context = nullptr;
    HandleTable<D3D11Texture> m_table;
    std::uint64_t m_contentEpoch = 0;
};

} // namespace orb
