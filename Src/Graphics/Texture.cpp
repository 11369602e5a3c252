/*
 * Gives textures a value-like interface over ids that the texture subsystem manages. Constructors
 * obtain an id and wrap it in a handle; queries and fills look the subsystem up on each call and
 * fall back to empty results when it is absent. Drawing goes through TextureRegion, which pairs a
 * texture with UV coordinates and a size and hands them to the sprite subsystem.
 */
#include "Orbel/Texture.hpp"

#include "Graphics/GraphicsServices.hpp"
#include "Graphics/IOrbelSprite.hpp"
#include "Graphics/IOrbelTexture.hpp"
#include "Graphics/GraphicsAccess.hpp"

namespace orb {
namespace {

IOrbelTexture* Textures() { return TextureSubsystem(); }

// Wraps the creating call, so the notification comes after the attempt to create; it is sent for
// id 0 too.
std::uint32_t Created(std::uint32_t id) {
    NotifyAssetCreated();
    return id;
}

} // namespace

// Without a texture subsystem there is nothing to return the id to, and the call does nothing.
void Texture::Handle::Release(std::uint32_t id) {
    if (IOrbelTexture* textures = Textures()) {
        textures->release(id);
    }
}

// Id 0 stands for no texture.
Texture::Texture() : m_handle(OrbelHandle<Handle>::Make(0)) {}

// With no texture subsystem the handle is made with id 0 instead of failing.
Texture::Texture(const Image& image, bool mipmap)
    : m_handle(OrbelHandle<Handle>::Make(Created(Textures() ? Textures()->createFromImage(image, mipmap) : 0))) {}

Texture::Texture(const std::wstring& path, bool mipmap) : Texture(Image(path), mipmap) {}

// Wraps an existing id, so unlike the creating constructors it sends no asset notification.
Texture Texture::FromId(std::uint32_t id) { return Texture(OrbelHandle<Handle>::Make(id)); }

void Texture::reset(std::uint32_t id) { m_handle = OrbelHandle<Handle>::Make(id); }

std::int32_t Texture::width() const { return size().width; }

std::int32_t Texture::height() const { return size().height; }

Size Texture::size() const { return Textures() ? Textures()->getSize(id()) : Size{}; }

bool Texture::hasMipmap() const { return Textures() && Textures()->hasMipmap(id()); }

DXGI_FORMAT Texture::format() const { return Textures() ? Textures()->getFormat(id()) : DXGI_FORMAT_UNKNOWN; }

// Turns a rectangle in texels into UV coordinates and keeps w and h as the drawn size. On a
// 256x128 texture, (64, 32, 64, 64) gives u 0.25 to 0.5 and v 0.25 to 0.75.
TextureRegion Texture::operator()(double x, double y, double w, double h) const {
    const Size s = size();
    // An empty texture reports size 0; dividing by 1 instead keeps the coordinates finite.
    const double W = s.width > 0 ? s.width : 1.0;
    const double H = s.height > 0 ? s.height : 1.0;
    return TextureRegion(*this,
                         FloatRect{static_cast<float>(x / W), static_cast<float>(y / H),
                                   static_cast<float>((x + w) / W), static_cast<float>((y + h) / H)},
                         w, h);
}

TextureRegion Texture::scale(double s) const { return scale(s, s); }

// Covers the whole texture and changes only the drawn size: 200x100 scaled by 0.5 and 2 is drawn
// as 100x200.
TextureRegion Texture::scale(double sx, double sy) const {
    const Size s = size();
    return TextureRegion(*this, FloatRect{0.0f, 0.0f, 1.0f, 1.0f}, s.width * sx, s.height * sy);
}

// UV coordinates run past 1 when the area is larger than the texture: 512 units across a 256 wide
// texture give u from 0 to 2. Copies appear only under a sampler that wraps.
TextureRegion Texture::repeat(double w, double h) const {
    const Size s = size();
    const double W = s.width > 0 ? s.width : 1.0;
    const double H = s.height > 0 ? s.height : 1.0;
    return TextureRegion(*this, FloatRect{0.0f, 0.0f, static_cast<float>(w / W), static_cast<float>(h / H)}, w, h);
}

RectF Texture::draw(double x, double y, Color color) const { return scale(1.0).draw(x, y, color); }

RectF Texture::drawAt(double cx, double cy, Color color) const { return scale(1.0).drawAt(cx, cy, color); }

DynamicTexture::DynamicTexture(const Image& image)
    : Texture(OrbelHandle<Handle>::Make(Created(Textures() ? Textures()->createDynamicFromImage(image) : 0))) {}

DynamicTexture::DynamicTexture(std::int32_t width, std::int32_t height, DXGI_FORMAT format)
    : Texture(OrbelHandle<Handle>::Make(Created(Textures() ? Textures()->createDynamic(width, height, format) : 0))) {}

// Unlike the other overloads, this one creates the texture, at the image's size, when there is
// none yet.
bool DynamicTexture::fill(const Image& image) {
    if (id() == 0) {
        *this = DynamicTexture(static_cast<std::int32_t>(image.width()), static_cast<std::int32_t>(image.height()),
                               DXGI_FORMAT_R8G8B8A8_UNORM);
    }
    // Checked again because the creation above may have left the id at 0.
    if (id() == 0 || !Textures()) {
        return false;
    }
    return Textures()->fill(id(), image, true);
}

bool DynamicTexture::fill(Color color) { return id() != 0 && Textures() && Textures()->fill(id(), color, true); }

// Needs an existing texture; the image does not set its size here.
bool DynamicTexture::fill(const Image& image, const Rect& rect) {
    return id() != 0 && Textures() && Textures()->fill(id(), image, true, rect);
}

bool DynamicTexture::fill(Color color, const Rect& rect) {
    return id() != 0 && Textures() && Textures()->fill(id(), color, true, rect);
}

// The rectangle is returned even when no sprite subsystem is there to draw it.
RectF TextureRegion::draw(double x, double y, Color color) const {
    if (IOrbelSprite* sprite = SpriteSubsystem()) {
        sprite->drawTexturedRect(texture,
                                 FloatRect{static_cast<float>(x), static_cast<float>(y), static_cast<float>(x + width),
                                           static_cast<float>(y + height)},
                                 uv, color);
    }
    return RectF{x, y, width, height};
}

// Centres the region on the point: a width of 64 at cx 100 starts at x 68.
RectF TextureRegion::drawAt(double cx, double cy, Color color) const {
    return draw(cx - width / 2.0, cy - height / 2.0, color);
}

void TextureRegion::drawQuad(const Vec2& p0, const Vec2& p1, const Vec2& p2, const Vec2& p3, Color color) const {
    if (IOrbelSprite* sprite = SpriteSubsystem()) {
        sprite->drawTexturedQuad(texture, p0, p1, p2, p3, uv, color);
    }
}

} // namespace orb
