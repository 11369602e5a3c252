/*
 * Computes widget rectangles from a running position kept relative to the content's corner; the
 * origin and padding are added only to the results. Widths and bottoms grow as widgets are placed,
 * so panel gives the full size only after the last one.
 */
#include "GUI/FlowLayout.hpp"

#include <algorithm>

namespace orb::gui {

void FlowLayout::begin(const Vec2& origin, double padding, double gap, double lineGap) {
    *this = FlowLayout{};
    m_origin = origin;
    m_padding = padding;
    m_gap = gap;
    m_lineGap = lineGap;
}

RectF FlowLayout::place(double w, double h) {
    // With padding 10 and gap 8, widgets 50 and 30 wide start at x = 10 and x = 68.
    if (m_lineUsed && m_x > 0.0) {
        m_x += m_gap;
    }
    const RectF rect{m_origin.x + m_padding + m_x, m_origin.y + m_padding + m_y, w, h};
    m_x += w;
    m_lineHeight = std::max(m_lineHeight, h);
    m_widest = std::max(m_widest, m_x);
    m_bottom = std::max(m_bottom, m_y + m_lineHeight);
    m_lineUsed = true;
    m_afterBand = false;
    m_last = rect;
    return rect;
}

void FlowLayout::space(double w) {
    m_x += std::max(0.0, w);
    m_widest = std::max(m_widest, m_x);
    m_lineUsed = true;
    m_afterBand = false;
}

void FlowLayout::endLine() {
    m_y += m_lineHeight + m_lineGap;
    m_x = 0.0;
    m_lineHeight = 0.0;
    m_lineUsed = false;
}

void FlowLayout::newLine(double rowHeight) {
    // Right after a band the line has already been ended, so a further break would add an unwanted
    // empty row.
    if (!m_lineUsed && m_lineHeight == 0.0) {
        if (m_afterBand) {
            return;
        }
        m_lineHeight = rowHeight;
        m_bottom = std::max(m_bottom, m_y + m_lineHeight);
    }
    endLine();
}

RectF FlowLayout::band(double h) {
    if (m_lineUsed || m_lineHeight > 0.0) {
        endLine();
    }
    // The width stays 0 until the caller knows the widest line.
    const RectF rect{m_origin.x + m_padding, m_origin.y + m_padding + m_y, 0.0, h};
    m_lineHeight = h;
    m_bottom = std::max(m_bottom, m_y + h);
    endLine();
    m_afterBand = true;
    return rect;
}

RectF FlowLayout::panel() const {
    return RectF{m_origin.x, m_origin.y, m_widest + 2.0 * m_padding, m_bottom + 2.0 * m_padding};
}

} // namespace orb::gui
