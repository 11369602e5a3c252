#pragma once

// Text drawn with anti-aliased glyphs from the engine's typefaces or any installed font.

#include <cstdint>
#include <memory>
#include <string>

#include "Orbel/Handle.hpp"
#include "Orbel/Image.hpp"
#include "Orbel/Texture.hpp"
#include "Orbel/Types.hpp"

namespace orb {

// The typefaces that ship in "engine/fonts/".
enum class Typeface : std::int32_t {
    UmePlusPGothic = 0,
    MPlus1pThin = 1,
    MPlus1pLight = 2,
    MPlus1pRegular = 3,
    MPlus1pMedium = 4,
    MPlus1pBold = 5,
    MPlus1pHeavy = 6,
    MPlus1pBlack = 7,
    Default = UmePlusPGothic,
};

class Font {
public:
    struct Handle {
        static void Release(std::uint32_t id);
    };

    // The null font (id 0): "Meiryo" at size 24, or the installed face standing in for it.
    Font();
    // A font of one of the engine's typefaces; size 1..128 (the cell is 2 × size pixels high).
    explicit Font(std::int32_t size, Typeface typeface = Typeface::Default);
    // A font by face name (at most 31 characters).
    Font(std::int32_t size, const std::wstring& name);
    virtual ~Font() = default;

    Font(const Font&) = default;
    Font& operator=(const Font&) = default;
    Font(Font&&) = default;
    Font& operator=(Font&&) = default;

    std::uint32_t id() const { return m_handle ? m_handle->id() : 0; }
    bool isEmpty() const { return id() == 0; }
    std::wstring name() const;
    std::int32_t size() const;
    // The height of a line (the font's cell height).
    std::int32_t height() const;

    // Draws with the top-left corner of the first line at (x, y); returns the covered rectangle.
    RectF draw(const std::wstring& text, double x = 0.0, double y = 0.0, Color color = Color(255, 255, 255, 255),
               double lineSpacing = 1.0) const;
    RectF draw(const std::wstring& text, const Vec2& pos, Color color = Color(255, 255, 255, 255),
               double lineSpacing = 1.0) const;
    // Draws centred on (x, y).
    RectF drawCenter(const std::wstring& text, double x, double y, Color color = Color(255, 255, 255, 255),
                     double lineSpacing = 1.0) const;
    // The rectangle the text would cover when drawn at (x, y).
    RectF region(const std::wstring& text, double x = 0.0, double y = 0.0, double lineSpacing = 1.0) const;
    // Width and height of the text (x and y are 0).
    Rect measure(const std::wstring& text, double lineSpacing = 1.0) const;
    // Rasterises the text's glyphs into the font's atlas ahead of drawing.
    bool preload(const std::wstring& text) const;
    // Blends the text into a picture (clipped at its edges); returns the covered rectangle.
    Rect drawToImage(Image& image, const std::wstring& text, const Point& pos, Color color = Color(255, 255, 255, 255),
                     double lineSpacing = 1.0) const;
    // The atlas rectangle of one character (empty for characters without pixels).
    TextureRegion getGlyphRegion(char32_t character) const;

private:
    explicit Font(std::uint32_t id);
    std::shared_ptr<OrbelHandle<Handle>> m_handle;
};

} // namespace orb
