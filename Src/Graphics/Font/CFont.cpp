/*
 * Holds fonts under ids and turns text into glyphs, drawn as sprites from a per-font atlas or
 * blended straight into an image. draw, preload and getGlyphRegion go through cacheText, which
 * rasterises missing glyphs and enlarges or empties a full atlas; measure and drawToImage use
 * measureGlyph and leave the atlas alone. draw, measure and drawToImage give WalkText a lookup and
 * a visit callback, so one walk places the text for all three. init must run first, as it fills
 * the typeface map and sets the null font. Both rasterising routes share one glyph buffer.
 */
#include "Graphics/Font/CFont.hpp"

#include <algorithm>

#include "Graphics/Font/Typefaces.hpp"
#include "Graphics/GraphicsAccess.hpp"
#include "Graphics/IOrbelSprite.hpp"
#include "Graphics/IOrbelTexture.hpp"
#include "Orbel/FileSystem.hpp"
#include "Orbel/Log.hpp"
#include "Orbel/Text.hpp"
#include "Platform/LibraryVersions.hpp"
#include "Text/Unicode.hpp"
#include "Core/Log/LibraryCredits.hpp"
#include "Graphics/GraphicsServices.hpp"

namespace orb {

namespace {

constexpr wchar_t Quote = L'"';

// Picks the same three values that measureGlyph takes from the face, so cached and uncached glyphs
// are placed alike.
WalkGlyph ToWalk(const GlyphInfo& info) { return WalkGlyph{info.originX, info.verticalOffset, info.advance}; }

} // namespace

CFont::CFont() = default;

CFont::~CFont() {
    m_fonts.clear();
    m_registered.clear();
}

bool CFont::init() {
    AddLibraryCredit(L"FreeType", NarrowToWide(platform::FreeTypeLibraryVersion()));
    AddLibraryCredit(L"fontconfig", NarrowToWide(platform::FontconfigLibraryVersion()));
    for (const TypefaceEntry& entry : TypefaceTable) {
        // Records the path but registers nothing yet; registerTypeface does that when the typeface
        // is first asked for.
        m_typefaces[entry.typeface] = TypefaceFile{std::wstring(entry.file), false, false};
    }
    // A missing font file or folder is logged and does not make init fail; failing to build the
    // null font does.
    if (!FileSystem::Exists(std::wstring(DefaultTypefaceFile))) {
        Log(LogLevel::Info, L"標準フォントを使用しません。");
    }
    if (!FileSystem::Exists(std::wstring(MPlusFolder))) {
        Log(LogLevel::Info, L"M+ フォントを使用しません。");
    }
    auto nullFont = FontData::Build(L"Meiryo", 24, L"");
    if (!nullFont->success) {
        Log(LogLevel::Fail, L"CFont: Null Font の作成に失敗しました。");
        return false;
    }
    m_fonts.set(0, std::move(nullFont));
    return true;
}

void CFont::registerTypeface(TypefaceFile& entry) {
    if (!entry.registered) {
        // Silent, because a typeface file that is not installed is an accepted case. The result is
        // kept in available, and registered is set even after a failure, so the file is tried
        // once.
        entry.available = registerFont(entry.path, true);
        entry.registered = true;
    }
}

std::wstring CFont::getTypefaceName(Typeface typeface) {
    // The value also indexes TypefaceTable at the end, so the table must stay in the order of the
    // Typeface values.
    const auto index = static_cast<std::size_t>(typeface);
    if (index >= TypefaceTable.size()) {
        return {};
    }
    if (auto it = m_typefaces.find(typeface); it != m_typefaces.end()) {
        registerTypeface(it->second);
    }
    return std::wstring(TypefaceTable[index].name);
}

std::wstring CFont::typefaceFile(const std::wstring& name) {
    for (const TypefaceEntry& entry : TypefaceTable) {
        if (entry.name != name) {
            continue;
        }
        auto it = m_typefaces.find(entry.typeface);
        if (it == m_typefaces.end()) {
            return {};
        }
        registerTypeface(it->second);
        // The path is returned only after a successful registration; otherwise Build gets an empty
        // file and has just the name to go by.
        return it->second.available ? it->second.path : std::wstring();
    }
    return {};
}

bool CFont::registerFont(const std::wstring& path, bool silent) {
    // A repeated path counts as success and does not reach the platform again. The warning appears
    // even when silent is set, since silent covers only the failure message.
    if (m_registered.count(path) != 0) {
        Log(LogLevel::Warning, L"フォント ", Quote, path, Quote, L" はすでにシステムに登録されています。");
        return true;
    }
    if (platform::RegisterFontFile(unicode::ToUtf8(path))) {
        m_registered.insert(path);
        return true;
    }
    if (!silent) {
        Log(LogLevel::Fail, L"システムに登録しようとしたフォント ", Quote, path, Quote, L" が見つかりませんでした。");
    }
    return false;
}

std::uint32_t CFont::createFont(const std::wstring& name, std::int32_t size) {
    if (name.empty()) {
        Log(LogLevel::Fail, L"CFont: 空の フォント名です。");
        return 0;
    }
    // typefaceFile runs before Build is entered, so an engine typeface is registered by the time
    // its face is opened.
    auto font = FontData::Build(name, size, typefaceFile(name));
    if (!font->success) {
        Log(LogLevel::Fail, L"CFont: Font の作成に失敗しました。");
        // Id 0 reports failure here and is also the null font, so a caller that goes on with it
        // still has a usable font.
        return 0;
    }
    return m_fonts.add(std::move(font));
}

void CFont::release(std::uint32_t id) {
    // The null font stays for the life of this object, so releasing id 0 does nothing.
    if (id == 0) {
        return;
    }
    // Listeners are told only when an entry was really erased, not for an unknown id.
    if (m_fonts.erase(id)) {
        NotifyAssetReleased();
    }
}

std::wstring CFont::getName(std::uint32_t id) {
    auto font = m_fonts.find(id);
    return font ? font->name : std::wstring();
}

std::int32_t CFont::getSize(std::uint32_t id) {
    auto font = m_fonts.find(id);
    return font ? font->size : 0;
}

std::int32_t CFont::getHeight(std::uint32_t id) {
    auto font = m_fonts.find(id);
    return font ? font->metrics.height : 0;
}

// Returns the shared buffer, grown by half as much again to save later reallocations: a request
// for 100 bytes makes it 150. The pointer is good until a larger request, and the contents until
// the next glyph is written.
std::uint8_t* CFont::glyphBuffer(std::size_t size) {
    if (m_glyphBuffer.size() < size) {
        m_glyphBuffer.resize(size + size / 2);
    }
    return m_glyphBuffer.data();
}

// The texture takes its size from font.layout, so the layout must be grown or restarted before
// this call. Any cached glyphs refer to the old texture and must have been cleared.
bool CFont::createAtlas(FontData& font) {
    font.atlas = Texture();
    IOrbelTexture* textures = TextureSubsystem();
    if (textures == nullptr) {
        // No graphics (tools and tests): glyphs are still laid out.
        return true;
    }
    font.atlas =
        Texture::FromId(textures->createDynamic(font.layout.width(), font.layout.height(), DXGI_FORMAT_A8_UNORM));
    return !font.atlas.isEmpty();
}

CFont::CacheResult CFont::cacheGlyph(FontData& font, char32_t c) {
    platform::GlyphMetrics gm;
    // With no buffer the face gives the metrics and the byte count; a second call below fetches
    // the bitmap.
    const std::int64_t size = font.face->glyph(c, gm, nullptr, 0);
    GlyphInfo info;
    info.width = gm.blackBoxX;
    info.height = gm.blackBoxY;
    info.verticalOffset = font.metrics.ascent - gm.originY;
    info.advance = gm.cellIncX;
    info.originX = gm.originX;
    // Control characters and glyphs without a bitmap, such as a space, are cached with byteSize 0.
    // They take no atlas room, yet their advance is kept and they are not looked up again.
    if (IsControlCharacter(c) || size <= 0) {
        info.atlasX = font.layout.penX();
        info.atlasY = font.layout.penY();
        info.byteSize = 0;
        font.glyphs.emplace(c, info);
        return CacheResult::Cached;
    }
    std::uint8_t* bitmap = glyphBuffer(static_cast<std::size_t>(size));
    font.face->glyph(c, gm, bitmap, m_glyphBuffer.size());

    const FontAtlasLayout::Placement placement =
        font.layout.place(gm.blackBoxX, gm.blackBoxY, gm.originX, gm.originY, font.metrics.ascent, font.metrics.height);
    // Nothing has been cached and place has not moved its pen, so cacheText can enlarge the atlas
    // and ask for the same glyph again.
    if (placement.result == FontAtlasLayout::Result::Full) {
        return CacheResult::AtlasFull;
    }
    if (placement.result == FontAtlasLayout::Result::Outside) {
        return CacheResult::Failed;
    }
    info.atlasX = placement.x;
    info.atlasY = placement.y;
    info.byteSize = static_cast<std::uint32_t>(size);
    // Without graphics the atlas is empty: the glyph keeps its place and metrics, and the upload
    // is skipped.
    if (!font.atlas.isEmpty()) {
        if (IOrbelTexture* textures = TextureSubsystem()) {
            const Rect rect{placement.x, placement.y, static_cast<std::int32_t>(gm.blackBoxX),
                            static_cast<std::int32_t>(gm.blackBoxY)};
            // Bitmap rows are padded to a multiple of 4 bytes, and MapFont is told by how much:
            // width 5 gives 3, width 8 gives 0.
            const std::uint32_t padding = (4u - gm.blackBoxX % 4u) % 4u;
            textures->MapFont(font.atlas, rect, bitmap, padding);
        }
    }
    font.glyphs.emplace(c, info);
    return CacheResult::Cached;
}

// Makes sure that every glyph of the text is in the atlas at the same time. A true result means
// one whole pass ran without restarting; false can leave some of the glyphs cached.
bool CFont::cacheText(FontData& font, std::wstring_view text) {
    if (!font.success) {
        return false;
    }
    if (font.atlas.isEmpty() && !createAtlas(font)) {
        return false;
    }
    bool restartedAtLimit = false;
    for (;;) {
        bool restart = false;
        for (wchar_t wide : text) {
            const auto c = static_cast<char32_t>(wide);
            if (font.glyphs.count(c) != 0) {
                continue;
            }
            const CacheResult result = cacheGlyph(font, c);
            if (result == CacheResult::Failed) {
                return false;
            }
            if (result == CacheResult::AtlasFull) {
                // Start again in an atlas half as high again. One at the height limit starts
                // again empty at its size, holding from then on the glyphs drawn after, so that
                // a long run of distinct glyphs keeps drawing; only a text whose own glyphs do
                // not fit in a whole atlas is given up.
                font.clearGlyphs();
                // A first atlas of height 160 becomes 240 and then 360, for as long as grow allows
                // it.
                if (!font.layout.grow()) {
                    if (restartedAtLimit) {
                        return false;
                    }
                    font.layout.restart();
                    restartedAtLimit = true;
                }
                if (!createAtlas(font)) {
                    return false;
                }
                // The scan goes back to the first character, because clearGlyphs also dropped the
                // glyphs cached earlier for this same text.
                restart = true;
                break;
            }
        }
        if (!restart) {
            return true;
        }
    }
}

// Asks the face without storing anything, so measuring a long text neither fills nor restarts the
// atlas.
std::optional<WalkGlyph> CFont::measureGlyph(FontData& font, char32_t c) {
    if (auto it = font.glyphs.find(c); it != font.glyphs.end()) {
        return ToWalk(it->second);
    }
    platform::GlyphMetrics gm;
    font.face->glyph(c, gm, nullptr, 0);
    return WalkGlyph{gm.originX, font.metrics.ascent - gm.originY, gm.cellIncX};
}

std::int32_t CFont::tabWidth(FontData& font) {
    const std::optional<WalkGlyph> space = measureGlyph(font, U' ');
    // A tab spans eight spaces: with a space advance of 6 it is 48 wide.
    return space ? 8 * space->advance : 0;
}

bool CFont::preload(std::uint32_t id, const std::wstring& text) {
    auto font = m_fonts.find(id);
    return font && cacheText(*font, text);
}

RectF CFont::draw(std::uint32_t id, const std::wstring& text, const Vec2& pos, double lineSpacing, Color color) {
    auto font = m_fonts.find(id);
    if (!font || !font->success) {
        return RectF{pos.x, pos.y, 0.0, 0.0};
    }
    // The result is not needed: when caching fails, the lookup below returns no glyph for whatever
    // is missing.
    cacheText(*font, text);
    IOrbelSprite* sprite = SpriteSubsystem();
    const bool canDraw = sprite != nullptr && !font->atlas.isEmpty();
    // Read after cacheText, which may have changed the height. A glyph at y = 120 has v = 0.75 in
    // an atlas 160 high but 0.5 in one of 240.
    const auto atlasWidth = static_cast<float>(font->layout.width());
    const auto atlasHeight = static_cast<float>(font->layout.height());
    const GlyphInfo* current = nullptr;
    auto lookup = [&](char32_t c) -> std::optional<WalkGlyph> {
        auto it = font->glyphs.find(c);
        if (it == font->glyphs.end()) {
            return std::nullopt;
        }
        // visit reads the atlas data through this pointer, so it relies on WalkText having looked
        // up the same glyph last. The pointer stays good because no glyph is added to the map
        // during the walk.
        current = &it->second;
        return ToWalk(it->second);
    };
    auto visit = [&](char32_t, const WalkGlyph&, double gx, double gy) {
        // Blank glyphs and a missing sprite system skip the drawing but not the walk, so the
        // returned rectangle still covers the text.
        if (!canDraw || current->byteSize == 0) {
            return;
        }
        const auto w = static_cast<float>(current->width);
        const auto h = static_cast<float>(current->height);
        const FloatRect rect{static_cast<float>(gx), static_cast<float>(gy), static_cast<float>(gx) + w,
                             static_cast<float>(gy) + h};
        const FloatRect uv{current->atlasX / atlasWidth, current->atlasY / atlasHeight,
                           (current->atlasX + w) / atlasWidth, (current->atlasY + h) / atlasHeight};
        sprite->drawTexturedRect(font->atlas, rect, uv, color);
    };
    return WalkText(text, pos.x, pos.y, LineHeight(font->metrics.height, lineSpacing), tabWidth(*font), lookup, visit);
}

Rect CFont::measure(std::uint32_t id, const std::wstring& text, double lineSpacing) {
    auto font = m_fonts.find(id);
    if (!font || !font->success) {
        return Rect{};
    }
    auto lookup = [&](char32_t c) { return measureGlyph(*font, c); };
    auto visit = [](char32_t, const WalkGlyph&, double, double) {};
    const RectF r =
        WalkText(text, 0.0, 0.0, LineHeight(font->metrics.height, lineSpacing), tabWidth(*font), lookup, visit);
    // The casts drop fractions: a width of 20.7 is reported as 20.
    return Rect{0, 0, static_cast<std::int32_t>(r.w), static_cast<std::int32_t>(r.h)};
}

// Rasterises each glyph anew and blends it on the CPU, so it works without a texture or sprite
// subsystem. The returned rectangle is the size of the walked text, even where that runs past the
// image.
Rect CFont::drawToImage(std::uint32_t id, Image& image, const std::wstring& text, const Point& pos, double lineSpacing,
                        Color color) {
    auto font = m_fonts.find(id);
    if (!font || !font->success) {
        return Rect{pos.x, pos.y, 0, 0};
    }
    const auto imageWidth = static_cast<std::int64_t>(image.width());
    const auto imageHeight = static_cast<std::int64_t>(image.height());
    auto lookup = [&](char32_t c) { return measureGlyph(*font, c); };
    auto visit = [&](char32_t c, const WalkGlyph&, double gx, double gy) {
        platform::GlyphMetrics gm;
        const std::int64_t size = font->face->glyph(c, gm, nullptr, 0);
        if (size <= 0 || image.isEmpty()) {
            return;
        }
        const std::uint8_t* bitmap = glyphBuffer(static_cast<std::size_t>(size));
        font->face->glyph(c, gm, m_glyphBuffer.data(), m_glyphBuffer.size());
        // Rows in the bitmap start at multiples of 4 bytes, so a glyph 5 wide has rows of 8.
        const std::size_t rowBytes = (gm.blackBoxX + 3u) & ~3u;
        const auto left = static_cast<std::int64_t>(gx);
        const auto top = static_cast<std::int64_t>(gy);
        // Only the part of the bitmap inside the picture.
        const std::int64_t rowBegin = std::max<std::int64_t>(0, -top);
        const std::int64_t rowEnd = std::min<std::int64_t>(gm.blackBoxY, imageHeight - top);
        // With left = -3 and a glyph 10 wide, columns 3 to 9 are drawn, the first of them at image
        // column 0. When the glyph lies wholly outside, begin is not below end and the loop does
        // not run.
        const std::int64_t colBegin = std::max<std::int64_t>(0, -left);
        const std::int64_t colEnd = std::min<std::int64_t>(gm.blackBoxX, imageWidth - left);
        for (std::int64_t row = rowBegin; row < rowEnd; ++row) {
            const std::uint8_t* levels = bitmap + static_cast<std::size_t>(row) * rowBytes;
            Color* pixels = image[static_cast<std::size_t>(top + row)];
            for (std::int64_t col = colBegin; col < colEnd; ++col) {
                const std::uint32_t level = levels[col];
                if (level == 0) {
                    continue;
                }
                Color& pixel = pixels[left + col];
                // Scales the level to an alpha: 16 gives 255 and 8 gives 127.
                pixel = BlendColor(pixel, color, (level * 255u) >> 4);
            }
        }
    };
    const RectF r =
        WalkText(text, pos.x, pos.y, LineHeight(font->metrics.height, lineSpacing), tabWidth(*font), lookup, visit);
    return Rect{pos.x, pos.y, static_cast<std::int32_t>(r.w), static_cast<std::int32_t>(r.h)};
}

TextureRegion CFont::getGlyphRegion(std::uint32_t id, char32_t character) {
    auto font = m_fonts.find(id);
    if (!font || !font->success || IsControlCharacter(character)) {
        return TextureRegion();
    }
    const std::wstring text(1, static_cast<wchar_t>(character));
    // Caching comes before the atlas size is read, since it may replace the atlas with a higher
    // one.
    if (!cacheText(*font, text)) {
        return TextureRegion();
    }
    auto it = font->glyphs.find(character);
    // A glyph without a bitmap has no area in the atlas, so the caller gets an empty region, as it
    // does on failure.
    if (it == font->glyphs.end() || it->second.byteSize == 0) {
        return TextureRegion();
    }
    const GlyphInfo& info = it->second;
    const auto atlasWidth = static_cast<float>(font->layout.width());
    const auto atlasHeight = static_cast<float>(font->layout.height());
    const FloatRect uv{info.atlasX / atlasWidth, info.atlasY / atlasHeight,
                       (info.atlasX + static_cast<float>(info.width)) / atlasWidth,
                       (info.atlasY + static_cast<float>(info.height)) / atlasHeight};
    return TextureRegion(font->atlas, uv, info.width, info.height);
}

} // namespace orb
