#include "StatusLine.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tessel {

namespace {

// The font's size: its cell is twice as high, the glyphs about this high.
constexpr std::int32_t FontSize = 11;
constexpr std::int32_t TextLeft = 6;
// The widest strip kept; a wider window shows the rest of the bottom edge as the strip's colour.
constexpr std::int32_t MaxStripWidth = 4096;

} // namespace

std::wstring ZoomText(double zoom) {
    wchar_t text[16];
    std::swprintf(text, 16, std::fmod(zoom, 1.0) == 0.0 ? L"%.0f" : L"%.1f", zoom);
    return text;
}

std::wstring StatusText(const StatusFacts& facts) {
    std::wstring text;
    if (facts.pixel) {
        wchar_t where[64];
        std::swprintf(where, 64, L"(%d, %d) #%02X%02X%02X%02X  ", facts.pixel->x, facts.pixel->y,
                      unsigned{facts.colour.r}, unsigned{facts.colour.g}, unsigned{facts.colour.b},
                      unsigned{facts.colour.a});
        text += where;
    }
    text += std::to_wstring(facts.width) + L" × " + std::to_wstring(facts.height);
    text += L"  倍率 " + ZoomText(facts.zoom);
    text += L"  太さ " + std::to_wstring(facts.penSize);
    text += L"  ";
    text += ToolName(facts.tool);
    text += L"  ";
    text += facts.changed ? L"*" : L"";
    text += facts.fileName.empty() ? std::wstring(L"新しい画像") : facts.fileName;
    return text;
}

StatusLine::StatusLine() : m_font(FontSize, orb::Typeface::Default) {}

bool StatusLine::show(const std::wstring& text, std::int32_t clientWidth, std::int32_t clientHeight) {
    const std::int32_t width = std::clamp(clientWidth, 1, MaxStripWidth);
    m_top = clientHeight - Height;
    if (text == m_text && static_cast<std::int32_t>(m_strip.width()) == width) {
        return false;
    }
    if (static_cast<std::int32_t>(m_strip.width()) != width) {
        m_strip = orb::Image(static_cast<std::uint32_t>(width), Height, Background);
        m_texture = orb::DynamicTexture(m_strip);
    } else {
        m_strip.fill(Background);
    }
    // The font's cell is taller than the strip: the text is placed so that its glyphs sit in
    // the middle.
    const std::int32_t top = (Height - m_font.height()) / 2;
    m_font.drawToImage(m_strip, text, {TextLeft, top}, TextColour);
    m_texture.fill(m_strip);
    m_text = text;
    return true;
}

void StatusLine::draw() const {
    if (m_strip.isEmpty()) {
        return;
    }
    m_texture.draw(0.0, static_cast<double>(m_top));
}

} // namespace tessel
