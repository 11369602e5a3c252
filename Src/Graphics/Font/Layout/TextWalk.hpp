#pragma once

// The line rules shared by drawing, measuring and drawing into pictures: a newline starts the
// next line one line height down, a tab moves to the next multiple of eight space advances
// counted from the text's left edge, other control characters take no room, and the first
// glyph of a line is moved left by its origin so that its ink starts at the left edge.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>

#include "Orbel/Types.hpp"

// Wide strings hold whole code points here.
static_assert(sizeof(wchar_t) == 4, "wchar_t must hold UTF-32");

namespace orb {

// What the walk needs of one glyph.
struct WalkGlyph {
    std::int32_t originX = 0;
    std::int32_t verticalOffset = 0; // ascent minus the glyph's origin y
    std::int32_t advance = 0;
};

constexpr bool IsControlCharacter(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }

// Line height for a line spacing: the integer part of height × spacing.
inline std::int32_t LineHeight(std::int32_t height, double lineSpacing) {
    const double h = std::trunc(static_cast<double>(height) * lineSpacing);
    if (!(h > -2147483648.0 && h < 2147483647.0)) {
        return 0;
    }
    return static_cast<std::int32_t>(h);
}

// Walks `text` from (x, y). `lookup(c)` gives the glyph of a printable character, or nothing
// to end the walk early (a glyph that could not be made). `visit(c, glyph, gx, gy)` is called
// for each printable glyph with the top-left corner of its bitmap. Returns the rectangle from
// (x, y) with the widest line's width and a height of lines × line height.
template <class Lookup, class Visit>
RectF WalkText(std::wstring_view text, double x, double y, std::int32_t lineHeight, std::int32_t tabWidth,
               Lookup&& lookup, Visit&& visit) {
    double penX = x;
    double penY = y;
    std::int32_t lines = 1;
    double widest = 0.0;
    for (wchar_t wide : text) {
        const auto c = static_cast<char32_t>(wide);
        if (c == U'\n') {
            widest = std::max(widest, penX - x);
            penX = x;
            penY += lineHeight;
            ++lines;
            continue;
        }
        if (c == U'\t') {
            if (tabWidth > 0) {
                penX = x + (std::floor((penX - x) / tabWidth) + 1.0) * tabWidth;
            }
            continue;
        }
        if (IsControlCharacter(c)) {
            continue;
        }
        const std::optional<WalkGlyph> glyph = lookup(c);
        if (!glyph) {
            break;
        }
        if (penX == x) {
            penX -= glyph->originX;
        }
        visit(c, *glyph, penX + glyph->originX, penY + glyph->verticalOffset);
        penX += glyph->advance;
    }
    widest = std::max(widest, penX - x);
    return RectF{x, y, widest, static_cast<double>(lines) * lineHeight};
}

} // namespace orb
