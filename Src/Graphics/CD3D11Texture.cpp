/*
 * Keeps GPU textures as shared records in a handle table and hands out numeric ids for them.
 * Creation builds either an immutable texture, with optional mip levels, or an updatable one
 * backed by a CPU staging buffer, and addRecord turns the result into an id, 0 meaning failure.
 * Colour and picture refills meet in refill, while glyphs go through MapFont; both finish by
 * uploading just the changed rectangle through the context. Additions, releases and uploads raise
 * m_contentEpoch, so a reader can notice a change by comparing two values. init must supply the
 * device first, since without it no texture is made.
 */
#include "Graphics/CD3D11Texture.hpp"

#include <algorithm>
#include <cstring>

#include "Graphics/GpuDescriptions.hpp"
#include "Graphics/GraphicsServices.hpp"

namespace orb {

CD3D11Texture::CD3D11Texture() : m_table(L"Texture") {}

// Drops the table's references only. A record that a caller still holds through find() lives on
// until that shared_ptr goes.
CD3D11Texture::~CD3D11Texture() { m_table.clear(); }

std::uint32_t CD3D11Texture::MipLevelCount(std::int32_t width, std::int32_t height, bool mipmap) {
    if (!mipmap || width < 2) {
        return 1;
    }
    std::uint32_t levels = 1;
    // Stops as soon as either side reaches 1, so the shorter side decides the count. For 256x64
    // the sizes run 128x32, 64x16, 32x8, 16x4, 8x2, 4x1, which gives 7 levels with the first.
    while (width > 1 && height > 1) {
        width = std::max(1, width / 2);
        height = std::max(1, height / 2);
        ++levels;
    }
    return levels;
}

bool CD3D11Texture::init(platform::GpuDevice* device, platform::GpuContext* context) {
    // Stored before the yellow picture is made, because makeImmutable reads m_device and gives
    // null without it.
    m_device = device;
    m_context = context;
    const Image yellow(16, 16, Color(255, 255, 0, 255));
    auto record = makeImmutable(yellow, false);
    if (!record) {
        GraphicsLog(LogFail, L"CD3D11Texture: Null Texture の作成に失敗しました。");
        return false;
    }
    // Id 0 is also what the create functions return on failure, so the yellow placeholder sits
    // under that value. It is set directly, without addRecord, and therefore leaves the epoch
    // alone.
    m_table.set(0, record);
    return true;
}

std::shared_ptr<D3D11Texture> CD3D11Texture::makeImmutable(const Image& image, bool mipmap) {
    if (!m_device) {
        return nullptr;
    }
    const auto width = static_cast<std::int32_t>(image.width());
    const auto height = static_cast<std::int32_t>(image.height());
    const std::uint32_t levels = MipLevelCount(width, height, mipmap);

    // Level 0 is the image itself; each further level halves the one before.
    std::vector<Image> chain;
    // The entries hold bare pointers into image and chain, so both must stay alive and unchanged
    // until createTexture has returned.
    std::vector<platform::GpuSubresourceData> data;
    data.push_back({image.data(), static_cast<std::uint32_t>(width * 4)});
    for (std::uint32_t level = 1; level < levels; ++level) {
        chain.push_back(level == 1 ? image.halved() : chain.back().halved());
    }
    // A separate pass after the chain is complete: push_back may move the Images to new storage,
    // so pointers taken while it was still growing could go stale.
    for (const Image& level : chain) {
        data.push_back({level.data(), static_cast<std::uint32_t>(level.width() * 4)});
    }

    platform::GpuTextureDesc desc;
    desc.width = width;
    desc.height = height;
    // Must equal the number of entries in data, one per mip level. Both follow from levels: one
    // entry for the image and levels - 1 from the chain.
    desc.levels = levels;
    desc.format = platform::GpuFormat::Rgba8;
    desc.bind = platform::GpuBind::ShaderResource;
    auto texture = m_device->createTexture(desc, data.data());
    if (!texture) {
        GraphicsLog(LogFail, levels == 1 ? L"fail: CreateTexture2D" : L"fail: mipped CreateTexture2D");
        return nullptr;
    }
    auto record = std::make_shared<D3D11Texture>();
    record->texture = std::move(texture);
    record->width = width;
    record->height = height;
    record->format = DXGI_FORMAT_R8G8B8A8_UNORM;
    record->usage = TextureUsage::Immutable;
    record->mipmap = mipmap;
    record->success = true;
    return record;
}

// Pixels may be null, in which case rowPitch is not used. The caller has to pass a positive size;
// createDynamic checks the range and createDynamicFromImage rejects empty images.
std::shared_ptr<D3D11Texture> CD3D11Texture::makeUpdatable(std::int32_t width, std::int32_t height, DXGI_FORMAT format,
                                                           const std::uint8_t* pixels, std::uint32_t rowPitch) {
    if (!m_device) {
        return nullptr;
    }
    // Every format other than A8 is laid out as 4 bytes per pixel. A row 100 pixels wide thus
    // takes 100 bytes in A8 and 400 otherwise.
    const std::uint32_t bytesPerPixel = format == DXGI_FORMAT_A8_UNORM ? 1 : 4;
    auto record = std::make_shared<D3D11Texture>();
    record->stagingPitch = static_cast<std::uint32_t>(width) * bytesPerPixel;
    record->staging.assign(static_cast<std::size_t>(record->stagingPitch) * height, 0);
    if (pixels) {
        // Copied row by row because the source rows may be longer than stagingPitch, which has no
        // gap between rows.
        for (std::int32_t y = 0; y < height; ++y) {
            std::memcpy(record->staging.data() + static_cast<std::size_t>(y) * record->stagingPitch,
                        pixels + static_cast<std::size_t>(y) * rowPitch, record->stagingPitch);
        }
    }
    platform::GpuTextureDesc desc;
    desc.width = width;
    desc.height = height;
    desc.levels = 1;
    desc.format = GpuFormatOf(format);
    desc.bind = platform::GpuBind::ShaderResource;
    const platform::GpuSubresourceData initial{record->staging.data(), record->stagingPitch};
    // An A8 texture is uploaded from the zeroed staging buffer even without pixels, so a glyph
    // atlas starts out blank. Other formats made without pixels get no initial data.
    const bool hasInitialData = pixels != nullptr || format == DXGI_FORMAT_A8_UNORM;
    record->texture = m_device->createTexture(desc, hasInitialData ? &initial : nullptr);
    if (!record->texture) {
        GraphicsLog(LogFail, L"fail: CreateTexture2D");
        return nullptr;
    }
    record->width = width;
    record->height = height;
    record->format = format;
    record->usage = TextureUsage::Default;
    record->mipmap = false;
    record->success = true;
    return record;
}

std::uint32_t CD3D11Texture::addRecord(const std::shared_ptr<D3D11Texture>& record) {
    // The make functions return null on failure, and this is the one place where that becomes id
    // 0. The epoch stays as it was in that case.
    if (!record || !record->success) {
        GraphicsLog(LogFail, L"CD3D11Texture: Texture の作成に失敗しました。");
        return 0;
    }
    ++m_contentEpoch;
    return m_table.add(record);
}

std::uint32_t CD3D11Texture::createFromImage(const Image& image, bool mipmap) {
    if (image.isEmpty()) {
        GraphicsLog(LogFail, L"CD3D11Texture: 空の Image から Texture を作成することはできません。");
        return 0;
    }
    return addRecord(makeImmutable(image, mipmap));
}

std::uint32_t CD3D11Texture::createDynamicFromImage(const Image& image) {
    if (image.isEmpty()) {
        GraphicsLog(LogFail, L"CD3D11Texture: 空の Image から Texture を作成することはできません。");
        return 0;
    }
    return addRecord(makeUpdatable(static_cast<std::int32_t>(image.width()), static_cast<std::int32_t>(image.height()),
                                   DXGI_FORMAT_R8G8B8A8_UNORM, image.dataAsByte(),
                                   static_cast<std::uint32_t>(image.stride())));
}

std::uint32_t CD3D11Texture::createDynamic(std::int32_t width, std::int32_t height, DXGI_FORMAT format) {
    // Out-of-range sizes are refused without a log line. The limit also bounds the staging buffer:
    // 8192 * 4 bytes * 8192 rows is 256 MiB.
    if (width < 1 || width > 8192 || height < 1 || height > 8192) {
        return 0;
    }
    return addRecord(makeUpdatable(width, height, format, nullptr, 0));
}

void CD3D11Texture::release(std::uint32_t id) {
    // Id 0 belongs to the yellow placeholder, which has to stay in the table, so releasing a
    // failed id does nothing.
    if (id == 0) {
        return;
    }
    m_table.erase(id);
    ++m_contentEpoch;
    NotifyAssetReleased();
}

Size CD3D11Texture::getSize(std::uint32_t id) {
    const auto record = m_table.find(id);
    // An id with no record gives an empty Size, not an error.
    return record ? Size{record->width, record->height} : Size{};
}

bool CD3D11Texture::hasMipmap(std::uint32_t id) {
    const auto record = m_table.find(id);
    // Reports the flag given at creation; updatable textures carry false.
    return record && record->mipmap;
}

DXGI_FORMAT CD3D11Texture::getFormat(std::uint32_t id) {
    const D3D11Texture* record = m_table.peek(id);
    return record ? record->format : DXGI_FORMAT_UNKNOWN;
}

namespace {

// Guards the layout refill relies on: a staging buffer exists only for Default usage, and offsets
// there count 4 bytes per pixel, which would run past the end of an A8 buffer. imageForm changes
// just the wording of the message.
bool CheckRefill(const D3D11Texture& record, bool imageForm) {
    if (record.usage != TextureUsage::Default) {
        GraphicsLog(LogFail,
                    imageForm
                        ? L"failed: CD3D11Texture::fill(Image) Texture usage が D3D11_USAGE_DEFAULT ではありません。"
                        : L"failed: CD3D11Texture::fill(Color) Texture usage が D3D11_USAGE_DEFAULT ではありません。");
        return false;
    }
    if (record.format != DXGI_FORMAT_R8G8B8A8_UNORM) {
        GraphicsLog(
            LogFail,
            imageForm
                ? L"failed: CD3D11Texture::fill(Image) Texture format が DXGI_FORMAT_R8G8B8A8_UNORM ではありません。"
                : L"failed: CD3D11Texture::fill(Color) Texture format が DXGI_FORMAT_R8G8B8A8_UNORM ではありません。");
        return false;
    }
    return true;
}

// The sizes must match even when only a rectangle is filled, since refill reads the picture at the
// same coordinates it writes in the texture.
bool CheckImageSize(const D3D11Texture& record, const Image& image) {
    if (static_cast<std::int32_t>(image.width()) != record.width ||
        static_cast<std::int32_t>(image.height()) != record.height) {
        GraphicsLog(
            LogFail,
            L"failed: CD3D11Texture::fill(Image) Image のサイズは Texture のサイズと同じにする必要があります。");
        return false;
    }
    return true;
}

// The rectangle moved inside the texture: negative coordinates and sizes become 0, the size
// is cut at the texture's edge. Empty when nothing of it lies on the texture.
Rect ClampRect(const Rect& rect, std::int32_t width, std::int32_t height) {
    // A negative origin moves the rectangle and does not shorten it. On a 32x16 texture, {-10, 5,
    // 50, 20} first becomes {0, 5, 50, 20} and is then cut to {0, 5, 32, 11}.
    Rect r{std::max(0, rect.x), std::max(0, rect.y), std::max(0, rect.w), std::max(0, rect.h)};
    if (r.x >= width || r.y >= height) {
        return Rect{r.x, r.y, 0, 0};
    }
    // Subtracting from the texture's size avoids the overflow that r.x + r.w could hit with huge
    // values. The check above keeps the difference positive.
    r.w = std::min(r.w, width - r.x);
    r.h = std::min(r.h, height - r.y);
    return r;
}

void WriteColorRow(std::uint8_t* row, std::int32_t count, Color color) {
    const std::uint32_t word = color.asUint();
    for (std::int32_t i = 0; i < count; ++i) {
        std::memcpy(row + static_cast<std::size_t>(i) * 4, &word, 4);
    }
}

} // namespace

// In the four overloads the unnamed bool is ignored. A null rect passed on to refill means the
// whole texture.
bool CD3D11Texture::fill(std::uint32_t id, const Image& image, bool) {
    return refill(id, FillSource{&image, {}}, nullptr);
}

bool CD3D11Texture::fill(std::uint32_t id, Color color, bool) {
    return refill(id, FillSource{nullptr, color}, nullptr);
}

bool CD3D11Texture::fill(std::uint32_t id, const Image& image, bool, const Rect& rect) {
    return refill(id, FillSource{&image, {}}, &rect);
}

bool CD3D11Texture::fill(std::uint32_t id, Color color, bool, const Rect& rect) {
    return refill(id, FillSource{nullptr, color}, &rect);
}

bool CD3D11Texture::refill(std::uint32_t id, const FillSource& source, const Rect* rect) {
    const auto record = m_table.find(id);
    const bool picture = source.image != nullptr;
    // The order matters: the record is tested before it is dereferenced, and the size check runs
    // only when there is a picture.
    if (!record || !CheckRefill(*record, picture) || (picture && !CheckImageSize(*record, *source.image))) {
        return false;
    }
    const Rect r = rect ? ClampRect(*rect, record->width, record->height) : Rect{0, 0, record->width, record->height};
    if (r.w <= 0 || r.h <= 0) {
        return true; // nothing of the rectangle lies on the texture
    }
    const std::uint8_t* rows = nullptr;
    std::uint32_t rowPitch = 0;
    // This path leaves staging with older pixels. That does not show, because each later upload
    // from staging covers exactly the rectangle just written there; uploading a wider area would
    // send the old pixels.
    if (picture && !rect) {
        // A whole picture's own rows go to the GPU as they are; the staging copy only serves
        // the partial and colour fills, which upload from it.
        rows = source.image->dataAsByte();
        rowPitch = static_cast<std::uint32_t>(source.image->stride());
    } else {
        // Address of the rectangle's first pixel. With a pitch of 256 and r at (3, 2) the offset
        // is 2 * 256 + 3 * 4 = 524.
        std::uint8_t* start = record->staging.data() + static_cast<std::size_t>(r.y) * record->stagingPitch +
            static_cast<std::size_t>(r.x) * 4;
        for (std::int32_t row = 0; row < r.h; ++row) {
            std::uint8_t* target = start + static_cast<std::size_t>(row) * record->stagingPitch;
            if (picture) {
                std::memcpy(target, (*source.image)[r.y + row] + r.x, static_cast<std::size_t>(r.w) * 4);
            } else {
                WriteColorRow(target, r.w, source.color);
            }
        }
        rows = start;
        // The full staging pitch, not r.w * 4, because consecutive rows of the rectangle lie a
        // whole texture row apart.
        rowPitch = record->stagingPitch;
    }
    ++m_contentEpoch;
    m_context->updateTexture(*record->texture, r.x, r.y, r.w, r.h, rows, rowPitch);
    return true;
}

bool CD3D11Texture::MapFont(const Texture& texture, const Rect& rect, const std::uint8_t* glyph,
                            std::uint32_t padding) {
    const auto record = m_table.find(texture.id());
    if (!record) {
        return false;
    }
    if (record->usage != TextureUsage::Default) {
        GraphicsLog(LogFail, L"failed: CD3D11Texture::MapFont() Texture usage が Dyanmic ではありません。");
        return false;
    }
    if (record->format != DXGI_FORMAT_A8_UNORM) {
        GraphicsLog(LogFail,
                    L"failed: CD3D11Texture::MapFont() Texture format が DXGI_FORMAT_A8_UNORM ではありません。");
        return false;
    }
    // A rectangle that does not lie wholly on the atlas is refused: writing part of a glyph
    // would leave a cut-off glyph cached as if it were whole.
    const std::int64_t right = static_cast<std::int64_t>(rect.x) + rect.w;
    const std::int64_t bottom = static_cast<std::int64_t>(rect.y) + rect.h;
    if (rect.x < 0 || rect.y < 0 || rect.w < 0 || rect.h < 0 || right > record->width || bottom > record->height) {
        GraphicsLog(LogFail, L"failed: CD3D11Texture::MapFont() 矩形がテクスチャの範囲外です。");
        return false;
    }
    const std::int32_t x0 = rect.x;
    const std::int32_t y0 = rect.y;
    const std::int32_t x1 = rect.x + rect.w;
    const std::int32_t y1 = rect.y + rect.h;
    // An empty rectangle or a null glyph counts as success with nothing uploaded. The bounds test
    // comes first, so an empty rectangle outside the atlas still fails.
    if (x1 <= x0 || y1 <= y0 || !glyph) {
        return true;
    }
    // Padding is the number of unused bytes after each glyph row. With a width of 10 and a padding
    // of 2, row 3 starts at byte 36.
    const std::size_t sourcePitch = static_cast<std::size_t>(rect.w) + padding;
    for (std::int32_t y = y0; y < y1; ++y) {
        const std::uint8_t* source = glyph + static_cast<std::size_t>(y - rect.y) * sourcePitch;
        std::uint8_t* target = record->staging.data() + static_cast<std::size_t>(y) * record->stagingPitch;
        for (std::int32_t x = x0; x < x1; ++x) {
            // Scales coverage from 0..16 to 0..255: 8 gives 2040 >> 4 = 127 and 16 gives 4080 >> 4
            // = 255. Source values must not exceed 16, since 17 would give 270, which the cast
            // cuts to 14.
            target[x] = static_cast<std::uint8_t>((static_cast<std::uint32_t>(source[x - rect.x]) * 255) >> 4);
        }
    }
    ++m_contentEpoch;
    // A8 has one byte per pixel, so x0 is added to the staging address without a factor.
    m_context->updateTexture(*record->texture, x0, y0, x1 - x0, y1 - y0,
                             record->staging.data() + static_cast<std::size_t>(y0) * record->stagingPitch + x0,
                             record->stagingPitch);
    return true;
}

void CD3D11Texture::bind(platform::GpuShaderStage stage, std::uint32_t slot, const Texture& texture) {
    if (!m_context) {
        return;
    }
    const auto record = m_table.find(texture.id());
    // An id with no record passes null for the slot, so the texture set there earlier does not
    // stay in use.
    m_context->setShaderResources(stage, slot, record ? record->texture.get() : nullptr);
}

void CD3D11Texture::setPS(std::uint32_t slot, const Texture& texture) { bind(platform::GpuShaderStage::Pixel, slot, texture); }

void CD3D11Texture::setVS(std::uint32_t slot, const Texture& texture) { bind(platform::GpuShaderStage::Vertex, slot, texture); }

void LogHandleTableFull(const std::wstring& name) {
    GraphicsLog(LogFail, name + L" これ以上のデータを確保できません。");
}

} // namespace orb
