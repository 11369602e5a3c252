/*
 * Paints the console lines gathered during a frame from the top left downwards, then forgets them.
 * Each line is drawn twice through the font, first the offset shadow and then the white text over
 * it, inside a batch state that is restored afterwards.
 */
#include "GUI/CScreen.hpp"

#include <algorithm>
#include <cmath>

#include "GUI/GuiPainter.hpp"
#include "GUI/GuiStyle.hpp"
#include "Graphics/Font/IOrbelFont.hpp"
#include "Graphics/IOrbelSprite.hpp"

namespace orb {

void CScreen::connect(IOrbelSprite* sprites, IOrbelFont* fonts) {
    m_sprites = sprites;
    m_fonts = fonts;
    m_font.connect(fonts);
}

void CScreen::draw(bool /*force*/) {
    if (m_lines.empty()) {
        return;
    }
    if (m_sprites != nullptr && m_fonts != nullptr) {
        const gui::GuiMetrics sizes;
        const gui::GuiColors colors;
        m_font.useSize(2.0 * std::round(sizes.fontSize * m_scale));
        if (m_font.id() != 0) {
            gui::PrepareBatch(*m_sprites);
            const double margin = std::round(sizes.consoleMargin * m_scale);
            const double line = m_font.height();
            double y = margin;
            for (const std::wstring& text : m_lines) {
                m_fonts->draw(m_font.id(), text, Vec2{margin + 1.0, y + 1.0}, 1.0, colors.shadow);
                m_fonts->draw(m_font.id(), text, Vec2{margin, y}, 1.0, Color(255, 255, 255, 255));
                // A text with one line break inside moves the next entry down by two line heights.
                y += line * static_cast<double>(1 + std::count(text.begin(), text.end(), L'\n'));
            }
            m_sprites->restoreState();
        }
    }
    // Dropped even when nothing could be drawn, so lines do not pile up while there is no font.
    m_lines.clear();
}

} // namespace orb
