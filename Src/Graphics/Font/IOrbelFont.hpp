/*
 * Sets out the calls for registering font files, creating fonts and measuring or drawing text with
 * them. createFont gives the id that the other calls take, until release ends it.
 */
#pragma once

#include <cstdint>
#include <string>

#include "Orbel/Font.hpp"
#include "Orbel/Image.hpp"
#include "Orbel/Texture.hpp"
#include "Orbel/Types.hpp"

namespace orb {

// Fonts under 32-bit ids in the table "Font"; id 0 is the null font ("Meiryo", size 24).
class IOrbelFont {
public:
    virtual ~IOrbelFont() = default;
    virtual bool init() = 0;
    virtual std::wstring getTypefaceName(Typeface typeface) = 0;
    // In CFont, silent drops only the message for a file that could not be registered.
    virtual bool registerFont(const std::wstring& path, bool silent) = 0;
    virtual std::uint32_t createFont(const std::wstring& name, std::int32_t size) = 0;
    virtual void release(std::uint32_t id) = 0;
    virtual std::wstring getName(std::uint32_t id) = 0;
    virtual std::int32_t getSize(std::uint32_t id) = 0;
    virtual std::int32_t getHeight(std::uint32_t id) = 0;
    virtual Rect drawToImage(std::uint32_t id, Image& image, const std::wstring& text, const Point& pos,
                             double lineSpacing, Color color) = 0;
    // Takes the same lineSpacing as the draw calls; pass the same value to get a matching size.
    virtual Rect measure(std::uint32_t id, const std::wstring& text, double lineSpacing) = 0;
    virtual bool preload(std::uint32_t id, const std::wstring& text) = 0;
    virtual RectF draw(std::uint32_t id, const std::wstring& text, const Vec2& pos, double lineSpacing,
                       Color color) = 0;
    // Empty for control characters and for glyphs without a bitmap.
    virtual TextureRegion getGlyphRegion(std::uint32_t id, char32_t character) = 0;
};

} // namespace orb
