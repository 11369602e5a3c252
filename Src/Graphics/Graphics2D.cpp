/*
 * Implements the public Graphics and Graphics2D functions as thin forwards to the installed
 * graphics and sprite subsystems. The subsystem is fetched anew on each call, so a replacement
 * takes effect at once and no pointer is held here. Without a subsystem, setters and draws do
 * nothing and getters return a default value. Shapes go to the sprite batch after small
 * adaptations: rectangles become float edges, and some single-colour calls go through the overload
 * with a colour per point.
 */
#include "Orbel/Graphics.hpp"

#include "Graphics/GraphicsAccess.hpp"
#include "Graphics/IOrbelGraphics.hpp"
#include "Graphics/IOrbelSprite.hpp"

namespace orb {

namespace Graphics {

void SetBackground(Color color) {
    IOrbelGraphics* graphics = GraphicsSubsystem();
    if (!graphics) {
        return;
    }
    ColorF c(color);
    graphics->setClearColor(L"Main", c);
    // Main has already been given the colour with its own alpha; only now is alpha replaced by the
    // luma, for Finalized. Moving this up would change Main's clear alpha too.
    c.a = c.luma();
    graphics->setClearColor(L"Finalized", c);
}

Size GetRenderTargetSize() {
    IOrbelGraphics* graphics = GraphicsSubsystem();
    return graphics ? graphics->getRenderTargetSize() : Size{};
}

std::vector<Size> GetFullscreenResolutions() {
    IOrbelGraphics* graphics = GraphicsSubsystem();
    return graphics ? graphics->getFullscreenResolutions() : std::vector<Size>{};
}

} // namespace Graphics

namespace Graphics2D {
namespace {

// Turns position and size into left, top, right and bottom. The far edges are added up before
// narrowing to float, so they are rounded once: x 10 and w 30 give a right edge of 40.
FloatRect Edges(const RectF& r) {
    return FloatRect{static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.x + r.w),
                     static_cast<float>(r.y + r.h)};
}

} // namespace

void SetBlendState(const BlendState& state) {
    if (IOrbelSprite* sprite = SpriteSubsystem()) {
        sprite->setBlendState(state);
    }
}

BlendState GetBlendState() {
    IOrbelSprite* sprite = SpriteSubsystem();
    return sprite ? sprite->getBlendState() : BlendState{};
}

void SetSamplerState(const SamplerState& state, std::uint32_t slot) {
    if (IOrbelSprite* sprite = SpriteSubsystem()) {
        // The batch receives the result of withAnisotropy, not the caller's state itself, so a
        // state read back with GetSamplerState need not equal the one passed in. The slot comes
        // first in the batch's call.
        sprite->setSamplerState(slot, state.withAnisotropy());
    }
}

SamplerState GetSamplerState(std::uint32_t slot) {
    IOrbelSprite* sprite = SpriteSubsystem();
    return sprite ? sprite->getSamplerState(slot) : SamplerState{};
}

void SetStencilState(const StencilState& state) {
    if (IOrbelSprite* sprite = SpriteSubsystem()) {
        sprite->setStencilState(state);
    }
}

StencilState GetStencilState() {
    IOrbelSprite* sprite = SpriteSubsystem();
    return sprite ? sprite->getStencilState() : StencilState{};
}

void SetStencilValue(std::uint8_t value) {
    if (IOrbelSprite* sprite = SpriteSubsystem()) {
        sprite->setStencilValue(value);
    }
}

std::uint8_t GetStencilValue() {
    IOrbelSprite* sprite = SpriteSubsystem();
    return sprite ? sprite->getStencilValue() : 0;
}

void SetTransform(const Vec2& scale, const Vec2& translation) {
    if (IOrbelSprite* sprite = SpriteSubsystem()) {
        sprite->setTransform(scale.x, scale.y, translation.x, translation.y);
    }
}

void DrawRect(const RectF& rect, Color color) {
    if (IOrbelSprite* sprite = SpriteSubsystem()) {
        sprite->drawRect(Edges(rect), color);
    }
}

void DrawRect(const RectF& rect, Color topLeft, Color topRight, Color bottomRight, Color bottomLeft) {
    if (IOrbelSprite* sprite = SpriteSubsystem()) {
        sprite->drawRect(Edges(rect), topLeft, topRight, bottomRight, bottomLeft);
    }
}

// Here the frame is given by how far it reaches inward and outward from the rectangle, while the
// batch wants the inner edge and the full thickness. A rectangle at (10, 10) of 100 × 50 with
// inner 2 and outer 3 becomes an inner edge at (12, 12) of 96 × 46 and a thickness of 5.
void DrawRectFrame(const RectF& rect, double inner, double outer, Color color) {
    if (IOrbelSprite* sprite = SpriteSubsystem()) {
        const RectF shrunk{rect.x + inner, rect.y + inner, rect.w - 2 * inner, rect.h - 2 * inner};
        sprite->drawRectFrame(Edges(shrunk), static_cast<float>(inner + outer), color);
    }
}

void DrawTriangle(const Vec2& p0, const Vec2& p1, const Vec2& p2, Color color) {
    // The batch has only a triangle with a colour per corner, so one colour is passed three times.
    // The subsystem check is in the other overload.
    DrawTriangle(p0, p1, p2, color, color, color);
}

void DrawTriangle(const Vec2& p0, const Vec2& p1, const Vec2& p2, Color c0, Color c1, Color c2) {
    if (IOrbelSprite* sprite = SpriteSubsystem()) {
        sprite->drawTriangle(p0, p1, p2, c0, c1, c2);
    }
}

void DrawQuad(const Vec2& p0, const Vec2& p1, const Vec2& p2, const Vec2& p3, Color color) {
    if (IOrbelSprite* sprite = SpriteSubsystem()) {
        sprite->drawQuad(p0, p1, p2, p3, color);
    }
}

void DrawCircle(const Vec2& center, double radius, Color color) {
    if (IOrbelSprite* sprite = SpriteSubsystem()) {
        sprite->drawCircle(center, radius, color);
    }
}

// Unlike DrawRectFrame, this takes the inner radius and the thickness directly, as the batch does,
// so nothing is converted.
void DrawCircleFrame(const Vec2& center, double innerRadius, double thickness, Color color) {
    if (IOrbelSprite* sprite = SpriteSubsystem()) {
        sprite->drawCircleFrame(center, innerRadius, thickness, color);
    }
}

void DrawEllipse(const Vec2& center, double radiusX, double radiusY, Color color) {
    if (IOrbelSprite* sprite = SpriteSubsystem()) {
        sprite->drawEllipse(center, radiusX, radiusY, color);
    }
}

void DrawEllipseFrame(const Vec2& center, double radiusX, double radiusY, double thickness, Color color) {
    if (IOrbelSprite* sprite = SpriteSubsystem()) {
        sprite->drawEllipseFrame(center, radiusX, radiusY, thickness, color);
    }
}

void DrawPie(const Vec2& center, double radius, double startAngle, double angle, Color color) {
    if (IOrbelSprite* sprite = SpriteSubsystem()) {
        sprite->drawPie(center, radius, startAngle, angle, color);
    }
}

void DrawArc(const Vec2& center, double innerRadius, double startAngle, double angle, double thickness, Color color) {
    if (IOrbelSprite* sprite = SpriteSubsystem()) {
        sprite->drawArc(center, innerRadius, startAngle, angle, thickness, color);
    }
}

void DrawLine(const Vec2& from, const Vec2& to, double thickness, Color color) {
    // As with triangles, the batch knows only lines with a colour at each end.
    DrawLine(from, to, thickness, color, color);
}

void DrawLine(const Vec2& from, const Vec2& to, double thickness, Color fromColor, Color toColor) {
    if (IOrbelSprite* sprite = SpriteSubsystem()) {
        sprite->drawLine(from, to, thickness, fromColor, toColor);
    }
}

// The points are handed on as a bare pointer and count, neither checked here, so the array must
// hold at least count points.
void DrawLineString(const Vec2* points, std::uint32_t count, double thickness, Color color, std::uint32_t options) {
    if (IOrbelSprite* sprite = SpriteSubsystem()) {
        sprite->drawLineString(points, count, thickness, color, options);
    }
}

} // namespace Graphics2D
} // namespace orb
