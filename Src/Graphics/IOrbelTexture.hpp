#pragma once

#include <cstdint>

#include "Orbel/Graphics.hpp"
#include "Orbel/Image.hpp"
#include "Orbel/Texture.hpp"
#include "Orbel/Types.hpp"

namespace orb {

namespace platform {
class GpuDevice;
class GpuContext;
} // namespace platform

// Textures under 32-bit ids; id 0 is the null texture (16 × 16 opaque yellow).
class IOrbelTexture {
public:
    virtual ~IOrbelTexture() = default;
    virtual bool init(platform::GpuDevice* device, platform::GpuContext* context) = 0;
    virtual std::uint32_t createFromImage(const Image& image, bool mipmap) = 0;
    virtual std::uint32_t createDynamicFromImage(const Image& image) = 0;
    virtual std::uint32_t createDynamic(std::int32_t width, std::int32_t height, DXGI_FORMAT format) = 0;
    virtual void release(std::uint32_t id) = 0;
    virtual Size getSize(std::uint32_t id) = 0;
    virtual bool hasMipmap(std::uint32_t id) = 0;
    virtual DXGI_FORMAT getFormat(std::uint32_t id) = 0;
    virtual bool fill(std::uint32_t id, const Image& image, bool wait) = 0;
    virtual bool fill(std::uint32_t id, Color color, bool wait) = 0;
    virtual bool fill(std::uint32_t id, const Image& image, bool wait, const Rect& rect) = 0;
    virtual bool fill(std::uint32_t id, Color color, bool wait, const Rect& rect) = 0;
    // Writes 4-bit glyph coverage (0..16 per byte, rows of width + padding bytes) into an
    // A8 texture's rectangle as 0..255.
    virtual bool MapFont(const Texture& texture, const Rect& rect, const std::uint8_t* glyph,
                         std::uint32_t padding) = 0;
    virtual void setPS(std::uint32_t slot, const Texture& texture) = 0;
    virtual void setVS(std::uint32_t slot, const Texture& texture) = 0;
    // Changes whenever any texture is made, refilled or released.
    virtual std::uint64_t contentEpoch() const = 0;
};

} // namespace orb
