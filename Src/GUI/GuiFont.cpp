/*
 * Holds one font at a time and remembers the widths of texts measured with it. useSize swaps the
 * font when the rounded size changes, and release drops the widths too, because they hold for that
 * font alone. Without a font, width gives 0 and height a fallback.
 */
#include "GUI/GuiFont.hpp"

#include <algorithm>
#include <cmath>

#include "Graphics/Font/IOrbelFont.hpp"
#include "Orbel/Font.hpp"

namespace orb::gui {

namespace {

// Widths kept at most; past it they are measured anew (a slider of real values shows many).
constexpr std::size_t kKeptWidths = 4096;

} // namespace

GuiFont::~GuiFont() { release(); }

void GuiFont::release() {
    if (m_fonts != nullptr && m_id != 0) {
        m_fonts->release(m_id);
    }
    m_id = 0;
    m_widths.clear();
}

void GuiFont::useSize(double cellSize) {
    // Half the cell, rounded and kept within 1 to 128: 33 gives 16.5 and so 17, and 0 gives 1.
    const std::int32_t size = std::clamp(static_cast<std::int32_t>(std::lround(cellSize / 2.0)), 1, 128);
    // m_failed keeps a size that could not be made from being tried again on each call.
    if (m_fonts == nullptr || (size == m_size && (m_id != 0 || m_failed))) {
        return;
    }
    release();
    m_size = size;
    m_id = m_fonts->createFont(m_fonts->getTypefaceName(Typeface::MPlus1pRegular), size);
    if (m_id == 0) {
        m_id = m_fonts->createFont(m_fonts->getTypefaceName(Typeface::Default), size);
    }
    m_failed = m_id == 0;
    m_height = m_id != 0 ? m_fonts->getHeight(m_id) : 2.0 * size;
}

double GuiFont::width(std::wstring_view text) {
    if (m_id == 0 || text.empty()) {
        return 0.0;
    }
    m_key.assign(text);
    if (const auto found = m_widths.find(m_key); found != m_widths.end()) {
        return found->second;
    }
    if (m_widths.size() >= kKeptWidths) {
        m_widths.clear();
    }
    const double w = m_fonts->measure(m_id, m_key, 1.0).w;
    m_widths.emplace(m_key, w);
    return w;
}

double GuiFont::height() { return m_height > 0.0 ? m_height : 16.0; }

} // namespace orb::gui
