/*
 * Declares the font store behind IOrbelFont. Public calls take an id and find its FontData in the
 * handle table; the private helpers then work on that record, with cacheText driving cacheGlyph
 * and createAtlas. Typeface files are registered on demand, when a name is asked for or a font is
 * created.
 */
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "Graphics/Font/FontData.hpp"
#include "Graphics/Font/IOrbelFont.hpp"
#include "Graphics/Font/Layout/TextWalk.hpp"
#include "Graphics/HandleTable.hpp"

namespace orb {

class CFont final : public IOrbelFont {
public:
    CFont();
    ~CFont() override;

    bool init() override;
    std::wstring getTypefaceName(Typeface typeface) override;
    bool registerFont(const std::wstring& path, bool silent) override;
    std::uint32_t createFont(const std::wstring& name, std::int32_t size) override;
    void release(std::uint32_t id) override;
    std::wstring getName(std::uint32_t id) override;
    std::int32_t getSize(std::uint32_t id) override;
    std::int32_t getHeight(std::uint32_t id) override;
    Rect drawToImage(std::uint32_t id, Image& image, const std::wstring& text, const Point& pos, double lineSpacing,
                     Color color) override;
    Rect measure(std::uint32_t id, const std::wstring& text, double lineSpacing) override;
    bool preload(std::uint32_t id, const std::wstring& text) override;
    RectF draw(std::uint32_t id, const std::wstring& text, const Vec2& pos, double lineSpacing, Color color) override;
    TextureRegion getGlyphRegion(std::uint32_t id, char32_t character) override;

    // For tests: the record of an id (null when there is none).
    std::shared_ptr<const FontData> findForTesting(std::uint32_t id) const { return m_fonts.find(id); }

private:
    struct TypefaceFile {
        std::wstring path;
        // Says that registration was tried, not that it worked.
        bool registered = false;
        bool available = false; // the registration succeeded
    };

    // The file registered for one of the engine's typeface names (empty when none).
    std::wstring typefaceFile(const std::wstring& name);
    void registerTypeface(TypefaceFile& entry);

    bool cacheText(FontData& font, std::wstring_view text);
    // AtlasFull asks cacheText to make room and try again, while Failed ends the caching of the
    // text.
    enum class CacheResult { Cached, AtlasFull, Failed };
    CacheResult cacheGlyph(FontData& font, char32_t c);
    bool createAtlas(FontData& font);
    std::int32_t tabWidth(FontData& font);
    // Metrics of a glyph for walking: the cached ones, else the face's.
    std::optional<WalkGlyph> measureGlyph(FontData& font, char32_t c);
    // Gives at least size bytes, shared by every font, so callers must finish with one bitmap
    // before asking for the next.
    std::uint8_t* glyphBuffer(std::size_t size);

    HandleTable<FontData> m_fonts{L"Font"};
    // Paths the platform accepted; a failed path is left out, so registerFont can try it again.
    std::set<std::wstring> m_registered;
    // Filled by init; before that, typefaceFile finds no file for any name.
    std::map<Typeface, TypefaceFile> m_typefaces;
    std::vector<std::uint8_t> m_glyphBuffer;
};

} // namespace orb
