#pragma once

/// \file
/// Text drawn with anti-aliased glyphs from the engine's typefaces or any installed font.

#include <cstdint>
#include <memory>
#include <string>

#include "Orbel/Handle.hpp"
#include "Orbel/Image.hpp"
#include "Orbel/Texture.hpp"
#include "Orbel/Types.hpp"

namespace orb {

/// The typefaces that ship in "engine/fonts/".
///
/// When a typeface's file is missing from the engine folder, the font is made from the
/// installed font fontconfig picks for its name.
enum class Typeface : std::int32_t {
    UmePlusPGothic = 0, ///< UmePlus P Gothic, proportional, with Japanese glyphs.
    MPlus1pThin = 1, ///< M+ 1p, thin weight.
    MPlus1pLight = 2, ///< M+ 1p, light weight.
    MPlus1pRegular = 3, ///< M+ 1p, regular weight.
    MPlus1pMedium = 4, ///< M+ 1p, medium weight.
    MPlus1pBold = 5, ///< M+ 1p, bold weight.
    MPlus1pHeavy = 6, ///< M+ 1p, heavy weight.
    MPlus1pBlack = 7, ///< M+ 1p, black weight.
    Default = UmePlusPGothic, ///< The engine's own font: UmePlus P Gothic.
};

/// A typeface at a size, drawing text through a glyph atlas. Copies share one font, released
/// with the last copy.
///
/// A font that cannot be made is the null font (id 0), which still draws, with "Meiryo" at size
/// 24 or the installed face standing in for it. Text is drawn on the main thread like the other
/// 2D drawing, in lines separated by line feeds; a tab is as wide as eight spaces, and control
/// characters are not drawn. Make fonts once, not in every frame: making and releasing fonts or
/// textures in each of 30 frames in a row ends the frame loop (see System::Update()). When the
/// engine is not running every font is the null font and nothing is drawn or measured.
class Font {
public:
    /// The tag of the font subsystem's handles (see OrbelHandle).
    struct Handle {
        /// Gives a font id back to the font subsystem (nothing when the engine is not running).
        static void Release(std::uint32_t id);
    };

    /// The null font (id 0): "Meiryo" at size 24, or the installed face standing in for it.
    Font();
    /// A font of one of the engine's typefaces; size 1..128 (the cell is 2 × size pixels high).
    ///
    /// The null font, with fail entries, when the size is outside 1..128 or no face can be
    /// opened.
    explicit Font(std::int32_t size, Typeface typeface = Typeface::Default);
    /// A font by face name (at most 31 characters).
    ///
    /// A name no installed font has gives the installed font fontconfig picks for it (one with
    /// Japanese glyphs preferred). The null font, with fail entries, for an empty or longer name,
    /// a size outside 1..128, or when no face can be opened.
    Font(std::int32_t size, const std::wstring& name);
    /// Drops this reference; the last one releases the font.
    virtual ~Font() = default;

    /// Shares the font.
    Font(const Font&) = default;
    /// Shares the font, dropping the reference held before.
    Font& operator=(const Font&) = default;
    /// Takes over the reference; the source becomes a font without a handle (id 0).
    Font(Font&&) = default;
    /// Takes over the reference, dropping the one held before.
    Font& operator=(Font&&) = default;

    /// The id in the font subsystem's table (0: the null font).
    std::uint32_t id() const { return m_handle ? m_handle->id() : 0; }
    /// True for the null font.
    bool isEmpty() const { return id() == 0; }
    /// The face name the font was made with (empty when the engine is not running).
    std::wstring name() const;
    /// The size the font was made with (0 when the engine is not running).
    std::int32_t size() const;
    /// The height of a line (the font's cell height).
    std::int32_t height() const;

    /// Draws with the top-left corner of the first line at (x, y); returns the covered rectangle.
    ///
    /// Texels of the glyphs are multiplied by `color`; each line is `lineSpacing` × height()
    /// below the one before. Without the engine nothing is drawn and the rectangle is empty at
    /// (x, y).
    RectF draw(const std::wstring& text, double x = 0.0, double y = 0.0, Color color = Color(255, 255, 255, 255),
               double lineSpacing = 1.0) const;
    /// Draws with the top-left corner of the first line at `pos`; returns the covered rectangle.
    RectF draw(const std::wstring& text, const Vec2& pos, Color color = Color(255, 255, 255, 255),
               double lineSpacing = 1.0) const;
    /// Draws centred on (x, y); returns the covered rectangle.
    RectF drawCenter(const std::wstring& text, double x, double y, Color color = Color(255, 255, 255, 255),
                     double lineSpacing = 1.0) const;
    /// The rectangle the text would cover when drawn at (x, y).
    RectF region(const std::wstring& text, double x = 0.0, double y = 0.0, double lineSpacing = 1.0) const;
    /// Width and height of the text (x and y are 0): the widest line, and the number of lines
    /// times the line height.
    Rect measure(const std::wstring& text, double lineSpacing = 1.0) const;
    /// Rasterises the text's glyphs into the font's atlas ahead of drawing. False when they do
    /// not all fit or the engine is not running.
    bool preload(const std::wstring& text) const;
    /// Blends the text into a picture (clipped at its edges); returns the covered rectangle.
    /// The picture's alpha is kept. When the engine is not running nothing is drawn and the
    /// rectangle is empty at `pos`.
    Rect drawToImage(Image& image, const std::wstring& text, const Point& pos, Color color = Color(255, 255, 255, 255),
                     double lineSpacing = 1.0) const;
    /// The atlas rectangle of one character (empty for characters without pixels).
    ///
    /// The region is an A8 texture region, valid until the atlas fills and starts again. Empty
    /// too when the engine is not running.
    TextureRegion getGlyphRegion(char32_t character) const;

private:
    explicit Font(std::uint32_t id);
    std::shared_ptr<OrbelHandle<Handle>> m_handle;
};

} // namespace orb
