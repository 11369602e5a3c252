/*
 * Implements Font as a handle around a numeric id that the engine's font service gives out and
 * takes back. The creating constructors store the new id in an OrbelHandle, and the other methods
 * look the service up again and pass it that id. Without the service, creation yields id 0 and the
 * queries return empty or zero results. Centred drawing and region both build on measure, so all
 * three agree on the size of a text.
 */
#include "Orbel/Font.hpp"

#include "Graphics/Font/IOrbelFont.hpp"
#include "Runtime/OrbelEngine.hpp"
#include "Graphics/GraphicsServices.hpp"

namespace orb {

namespace {

void NotifyCreated() { NotifyAssetCreated(); }

std::uint32_t Create(const std::wstring& name, std::int32_t size) {
    IOrbelFont* fonts = OrbelEngine::GetFont();
    return fonts != nullptr ? fonts->createFont(name, size) : 0;
}

} // namespace

void Font::Handle::Release(std::uint32_t id) {
    // With no font service left there is nothing to give the id back to, so a handle may outlive
    // the service.
    if (IOrbelFont* fonts = OrbelEngine::GetFont()) {
        fonts->release(id);
    }
}

Font::Font() : m_handle(OrbelHandle<Handle>::Make(0)) {}

// Wraps an id that already exists, so no new asset is reported.
Font::Font(std::uint32_t id) : m_handle(OrbelHandle<Handle>::Make(id)) {}

Font::Font(std::int32_t size, Typeface typeface) {
    IOrbelFont* fonts = OrbelEngine::GetFont();
    // The typeface is turned into a name first, so that both creating constructors go through
    // Create.
    const std::wstring name = fonts != nullptr ? fonts->getTypefaceName(typeface) : std::wstring();
    m_handle = OrbelHandle<Handle>::Make(Create(name, size));
    NotifyCreated();
}

Font::Font(std::int32_t size, const std::wstring& name) : m_handle(OrbelHandle<Handle>::Make(Create(name, size))) {
    NotifyCreated();
}

std::wstring Font::name() const {
    IOrbelFont* fonts = OrbelEngine::GetFont();
    return fonts != nullptr ? fonts->getName(id()) : std::wstring();
}

std::int32_t Font::size() const {
    IOrbelFont* fonts = OrbelEngine::GetFont();
    return fonts != nullptr ? fonts->getSize(id()) : 0;
}

std::int32_t Font::height() const {
    IOrbelFont* fonts = OrbelEngine::GetFont();
    return fonts != nullptr ? fonts->getHeight(id()) : 0;
}

RectF Font::draw(const std::wstring& text, double x, double y, Color color, double lineSpacing) const {
    IOrbelFont* fonts = OrbelEngine::GetFont();
    // Without a service the result is an empty rectangle at the requested position, not at the
    // origin.
    return fonts != nullptr ? fonts->draw(id(), text, Vec2{x, y}, lineSpacing, color) : RectF{x, y, 0.0, 0.0};
}

RectF Font::draw(const std::wstring& text, const Vec2& pos, Color color, double lineSpacing) const {
    return draw(text, pos.x, pos.y, color, lineSpacing);
}

RectF Font::drawCenter(const std::wstring& text, double x, double y, Color color, double lineSpacing) const {
    const Rect size = measure(text, lineSpacing);
    // Moves back by half the measured size: a text 100 wide and 20 high centred on (200, 50) is
    // drawn from (150, 40).
    return draw(text, x - size.w * 0.5, y - size.h * 0.5, color, lineSpacing);
}

RectF Font::region(const std::wstring& text, double x, double y, double lineSpacing) const {
    const Rect size = measure(text, lineSpacing);
    // The measured rectangle has an offset of its own: with an offset of (2, 3), a text at (10,
    // 10) has its region start at (12, 13).
    return RectF{x + size.x, y + size.y, static_cast<double>(size.w), static_cast<double>(size.h)};
}

Rect Font::measure(const std::wstring& text, double lineSpacing) const {
    IOrbelFont* fonts = OrbelEngine::GetFont();
    return fonts != nullptr ? fonts->measure(id(), text, lineSpacing) : Rect{};
}

bool Font::preload(const std::wstring& text) const {
    IOrbelFont* fonts = OrbelEngine::GetFont();
    return fonts != nullptr && fonts->preload(id(), text);
}

Rect Font::drawToImage(Image& image, const std::wstring& text, const Point& pos, Color color,
                       double lineSpacing) const {
    IOrbelFont* fonts = OrbelEngine::GetFont();
    return fonts != nullptr ? fonts->drawToImage(id(), image, text, pos, lineSpacing, color) : Rect{pos.x, pos.y, 0, 0};
}

TextureRegion Font::getGlyphRegion(char32_t character) const {
    IOrbelFont* fonts = OrbelEngine::GetFont();
    return fonts != nullptr ? fonts->getGlyphRegion(id(), character) : TextureRegion();
}

} // namespace orb
