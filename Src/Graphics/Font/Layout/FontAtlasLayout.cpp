/*
 * Assigns glyph bitmaps places in a fixed-width atlas, filling rows from left to right and top to
 * bottom. place moves the pen only on success; after Full the owner calls grow or restart, and
 * must drop its cached glyphs, since both begin again at the top.
 */
#include "Graphics/Font/Layout/FontAtlasLayout.hpp"

#include <algorithm>

namespace orb {

std::int32_t FontAtlasLayout::InitialHeight(std::int32_t size) {
    if (size <= 16) {
        return 160;
    }
    if (size <= 32) {
        return 256;
    }
    if (size <= 64) {
        return 384;
    }
    return 512;
}

FontAtlasLayout::Placement FontAtlasLayout::place(std::uint32_t width, std::uint32_t height, std::int32_t originX,
                                                  std::int32_t originY, std::int32_t ascent, std::int32_t lineHeight) {
    const auto w = static_cast<std::int64_t>(width);
    const auto h = static_cast<std::int64_t>(height);
    // Room for the row padding: width 6 needs 2 more, width 8 none.
    const std::int64_t padding = (4 - w % 4) % 4;

    // Three pixels between neighbours; the first glyph of a row starts at x = 0.
    std::int64_t penX = m_penX != 0 ? std::int64_t{m_penX} - originX + 2 : -std::int64_t{originX};
    std::int64_t penY = m_penY;
    if (padding + penX + w + originX > Width) {
        penX = -std::int64_t{originX};
        // The new row starts below the line height or the lowest glyph so far, whichever is
        // further down, so tall glyphs are not overlapped.
        penY = std::max<std::int64_t>(penY + lineHeight, m_rowBottom);
    }
    const std::int64_t x = penX + originX;
    // A glyph rising above the ascent stays inside its own row.
    const std::int64_t y = std::max<std::int64_t>(penY + ascent - originY, penY);

    Placement placement;
    // Even a fresh row cannot hold this glyph, and more height would not help.
    if (x < 0 || x + w > Width) {
        placement.result = Result::Outside;
        return placement;
    }
    if (y + h > m_height) {
        placement.result = Result::Full;
        return placement;
    }
    if (penY != m_penY) {
        m_rowBottom = static_cast<std::int32_t>(penY);
    }
    m_penX = static_cast<std::int32_t>(penX + originX + w + 1);
    m_penY = static_cast<std::int32_t>(penY);
    m_rowBottom = std::max(m_rowBottom, static_cast<std::int32_t>(y + h));
    placement.x = static_cast<std::int32_t>(x);
    placement.y = static_cast<std::int32_t>(y);
    return placement;
}

bool FontAtlasLayout::grow() {
    const std::int64_t grown = static_cast<std::int64_t>(m_height) * 3 / 2;
    // Height and pen stay as they were when the limit would be passed.
    if (grown > MaxHeight) {
        return false;
    }
    m_height = static_cast<std::int32_t>(grown);
    restart();
    return true;
}

void FontAtlasLayout::restart() {
    m_penX = 0;
    m_penY = 0;
    m_rowBottom = 0;
}

} // namespace orb
