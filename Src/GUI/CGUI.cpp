/*
 * Connects the GUI context to the engine's input, fonts and 2D batch. Each frame, beginFrame
 * passes the keyboard and pointer to the context and hands back to the input what the GUI claimed;
 * the panel calls then fill a draw list, and draw ends the frame and paints it. Painting is
 * skipped when the batch can show its kept drawing again.
 */
#include "GUI/CGUI.hpp"

#include <cmath>

#include "Graphics/IOrbelSprite.hpp"
#include "Input/IOrbelInput.hpp"

namespace orb {

CGUI::CGUI() : m_context(m_font) {}

void CGUI::connect(GUILinks links) {
    m_links = std::move(links);
    m_font.connect(m_links.fonts);
}

bool CGUI::init() {
    if (m_links.displayScale) {
        const double scale = m_links.displayScale();
        // A scale that is zero, negative, infinite or NaN counts as 1.0.
        m_displayScale = std::isfinite(scale) && scale > 0.0 ? scale : 1.0;
    }
    m_context.setScale(m_displayScale);
    return true;
}

// Zero, a negative number or NaN goes back to the display's scale found by init.
void CGUI::setScale(double scale) { m_context.setScale(scale > 0.0 ? scale : m_displayScale); }

void CGUI::beginFrame() {
    gui::FrameInput input;
    if (IOrbelInput* source = m_links.input) {
        const KeyboardRecord& keys = source->keyboard();
        input.keys = keys.current;
        input.previousKeys = keys.previous;
        const Point pointer = source->mouse().clientPos;
        // The centre of the pixel the pointer is on.
        input.pointer = Vec2{pointer.x + 0.5, pointer.y + 0.5};
    }
    const gui::InputClaim& claim = m_context.beginFrame(input);
    if (IOrbelInput* source = m_links.input) {
        TakenInput taken;
        taken.keys = claim.keys;
        taken.wheel = claim.wheel;
        // Sums the claim up in one flag, so that it is set as soon as a single key or button is
        // taken.
        for (const bool key : claim.keys) {
            taken.any = taken.any || key;
        }
        source->take(taken);
    }
}

bool CGUI::beginPanel(const std::wstring& id, const Point& position) {
    // The typeface is opened with the first panel, so that a program without panels never pays for it.
    m_font.useSize(2.0 * std::round(m_context.metrics().fontSize * m_context.scale()));
    return m_context.beginPanel(id, Vec2{static_cast<double>(position.x), static_cast<double>(position.y)});
}

void CGUI::draw() {
    const gui::DrawList& list = m_context.endFrame();
    IOrbelSprite* sprites = m_links.sprites;
    if (sprites == nullptr || list.commands().empty()) {
        return;
    }
    // A frame that repeated the last one lists the drawing painted last without comparing it.
    if (m_paintedKept && m_paintedFont == m_font.id() && (m_context.repeatedLastFrame() || list.sameAs(m_painted)) &&
        sprites->drawKeptAgain()) {
        return;
    }
    // Reached also when drawKeptAgain returns false, so the drawing is then painted and kept anew.
    sprites->beginKeptDrawing();
    gui::PrepareBatch(*sprites);
    m_painter.paint(list, *sprites, m_links.fonts, m_font.id());
    sprites->restoreState();
    sprites->endKeptDrawing();
    // A copy is needed because the list belongs to the context, which clears or reuses it in the
    // next frame.
    m_painted.copyFrom(list);
    m_paintedFont = m_font.id();
    m_paintedKept = true;
}

} // namespace orb
