/*
 * Turns a DrawList into sprite and font calls, one command at a time in list order, which decides
 * what lies on top. PrepareBatch saves the batch's state and sets the one the GUI needs. paint
 * itself neither sets nor restores any state, so PrepareBatch has to come before it and
 * restoreState after it.
 */
#include "GUI/GuiPainter.hpp"

#include "GUI/GuiDrawList.hpp"
#include "Graphics/Font/IOrbelFont.hpp"
#include "Graphics/IOrbelSprite.hpp"

namespace orb::gui {

namespace {

FloatRect Edges(const RectF& r) {
    return FloatRect{static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.x + r.w),
                     static_cast<float>(r.y + r.h)};
}

} // namespace

void PrepareBatch(IOrbelSprite& sprites) {
    sprites.saveState();
    sprites.setTransform(1.0, 1.0, 0.0, 0.0);
    sprites.setBlendState(BlendState{true, D3D11_BLEND_SRC_ALPHA, D3D11_BLEND_INV_SRC_ALPHA, D3D11_BLEND_OP_ADD});
    sprites.setSamplerState(0, SamplerState{D3D11_FILTER_MIN_MAG_MIP_LINEAR, D3D11_TEXTURE_ADDRESS_CLAMP, 0});
    sprites.setStencilState(StencilState{false, false, D3D11_STENCIL_OP_KEEP, D3D11_COMPARISON_ALWAYS});
}

void GuiPainter::paint(const DrawList& list, IOrbelSprite& sprites, IOrbelFont* fonts, std::uint32_t font) {
    for (const DrawCommand& c : list.commands()) {
        const RectF& r = c.rect;
        switch (c.shape) {
        case Shape::Fill:
            if (r.w > 0.0 && r.h > 0.0) {
                sprites.drawRect(Edges(r), c.color);
            }
            break;
        case Shape::Frame: {
            const double t = c.thickness;
            // A rectangle too small to leave an inside between its edges gets no frame; otherwise
            // the inset size below would be zero or negative.
            if (r.w > 2.0 * t && r.h > 2.0 * t) {
                // The rectangle passed on is inset by the thickness on each side: 100 by 40 with
                // thickness 2 becomes 96 by 36.
                sprites.drawRectFrame(Edges(RectF{r.x + t, r.y + t, r.w - 2.0 * t, r.h - 2.0 * t}), c.thickness,
                                      c.color);
            }
            break;
        }
        case Shape::Disc:
            sprites.drawCircle(Vec2{r.x + r.w / 2.0, r.y + r.h / 2.0}, r.w / 2.0, c.color);
            break;
        case Shape::Ring:
            // The radius is reduced by the thickness in the same way: width 20 and thickness 2
            // give 8.
            sprites.drawCircleFrame(Vec2{r.x + r.w / 2.0, r.y + r.h / 2.0}, r.w / 2.0 - c.thickness, c.thickness,
                                    c.color);
            break;
        case Shape::Line:
            sprites.drawLine(Vec2{r.x, r.y}, Vec2{r.x + r.w, r.y + r.h}, c.thickness, c.color, c.color);
            break;
        case Shape::Text:
            // Without a font only the texts are left out; the other shapes are still drawn.
            if (fonts != nullptr && font != 0) {
                m_text.assign(list.textOf(c));
                fonts->draw(font, m_text, Vec2{r.x, r.y}, 1.0, c.color);
            }
            break;
        case Shape::Picture: {
            const orb::Texture& texture = list.textureOf(c);
            sprites.drawTexturedRect(texture, Edges(r), FloatRect{0.0f, 0.0f, 1.0f, 1.0f}, c.color);
            break;
        }
        }
    }
}

} // namespace orb::gui
