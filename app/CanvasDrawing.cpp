/*
 * Paints the canvas in client pixels, using textured regions for the picture and filled rectangles
 * for the lines. CanvasView converts picture positions to client columns and rows, which keeps
 * grid and outline aligned with the picture. The checkerboard texture is made once in the
 * constructor, and the drawing methods change no state. drawPicture fills its rectangle, so grid
 * and outline have to be drawn after it.
 */
#include "CanvasDrawing.hpp"

#include "Orbel/Graphics.hpp"
#include "Orbel/Image.hpp"

#include <algorithm>

namespace tessel {

namespace {

orb::Image CheckerPixels() {
    // Indexed row first. Light and dark alternate in both directions, so the tile repeats without
    // a seam.
    orb::Image pixels(2, 2, CanvasDrawing::CheckerLight);
    pixels[0][1] = CanvasDrawing::CheckerDark;
    pixels[1][0] = CanvasDrawing::CheckerDark;
    return pixels;
}

orb::RectF Pixels(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
    return {static_cast<double>(x), static_cast<double>(y), static_cast<double>(w), static_cast<double>(h)};
}

} // namespace

CanvasDrawing::CanvasDrawing() : m_checker(CheckerPixels()) {}

void CanvasDrawing::drawPicture(const CanvasView& view, const orb::Texture& picture) const {
    const CanvasView::PictureOnScreen shown = view.pictureOnScreen();
    // Two texels span two squares; sampled (point, wrapping) at pixel middles, never on a border.
    const float across = static_cast<float>(shown.rect.w / (2.0 * CheckerSquare));
    const float down = static_cast<float>(shown.rect.h / (2.0 * CheckerSquare));
    orb::TextureRegion(m_checker, orb::FloatRect{0.0f, 0.0f, across, down}, shown.rect.w, shown.rect.h)
        .draw(shown.rect.x, shown.rect.y);
    orb::TextureRegion(picture, orb::FloatRect{shown.uLeft, shown.vTop, shown.uRight, shown.vBottom}, shown.rect.w,
                       shown.rect.h)
        .draw(shown.rect.x, shown.rect.y);
}

void CanvasDrawing::drawGrid(const CanvasView& view, std::int32_t clientWidth, std::int32_t clientHeight) const {
    const orb::Rect rect = view.canvasRect();
    const std::int32_t left = std::max(rect.x, 0);
    const std::int32_t top = std::max(rect.y, 0);
    const std::int32_t right = std::min(rect.x + rect.w, clientWidth);
    const std::int32_t bottom = std::min(rect.y + rect.h, clientHeight);
    // The canvas lies wholly outside the client area.
    if (right <= left || bottom <= top) {
        return;
    }
    // The picture columns (rows) whose left (top) edge lies inside the client area.
    const orb::Vec2 first = view.toCanvas({left, top});
    // `right` and `bottom` are exclusive, so the last visible pixel is one less.
    const orb::Vec2 last = view.toCanvas({right - 1, bottom - 1});
    // Starts at 1 because the left edge of column 0 is the canvas border. The canvasWidth bound
    // keeps a line off the right border.
    for (std::int32_t x = std::max(1, static_cast<std::int32_t>(first.x));
         x <= static_cast<std::int32_t>(last.x) && x < view.canvasWidth; ++x) {
        orb::Graphics2D::DrawRect(Pixels(view.clientColumn(x), top, 1, bottom - top), GridColour);
    }
    for (std::int32_t y = std::max(1, static_cast<std::int32_t>(first.y));
         y <= static_cast<std::int32_t>(last.y) && y < view.canvasHeight; ++y) {
        orb::Graphics2D::DrawRect(Pixels(left, view.clientRow(y), right - left, 1), GridColour);
    }
}

void CanvasDrawing::drawOutline(const CanvasView& view, const PenFootprint& footprint, const orb::Point& at) const {
    // The light line first, two pixels out, then the dark one over its inner half.
    for (const auto& [colour, reach] : {std::pair{OutlineLight, 2}, std::pair{OutlineDark, 1}}) {
        for (const PenFootprint::Edge& edge : footprint.edges()) {
            if (edge.horizontal) {
                const std::int32_t row = view.clientRow(at.y + edge.line);
                // At an outer corner the bar runs on by its own thickness, so that it and its
                // neighbour fill the corner square. Columns 80 to 96 with two outer corners and a
                // reach of 2 become 78 to 98.
                const std::int32_t x0 = view.clientColumn(at.x + edge.from) - (edge.outerCornerAtFrom ? reach : 0);
                const std::int32_t x1 = view.clientColumn(at.x + edge.to) + (edge.outerCornerAtTo ? reach : 0);
                // With the outside above, the bar ends just before the edge: row 40 and reach 2
                // cover rows 38 and 39, otherwise 40 and 41.
                const std::int32_t y = edge.outsideFirst ? row - reach : row;
                orb::Graphics2D::DrawRect(Pixels(x0, y, x1 - x0, reach), colour);
            } else {
                const std::int32_t column = view.clientColumn(at.x + edge.line);
                const std::int32_t y0 = view.clientRow(at.y + edge.from) - (edge.outerCornerAtFrom ? reach : 0);
                const std::int32_t y1 = view.clientRow(at.y + edge.to) + (edge.outerCornerAtTo ? reach : 0);
                const std::int32_t x = edge.outsideFirst ? column - reach : column;
                orb::Graphics2D::DrawRect(Pixels(x, y0, reach, y1 - y0), colour);
            }
        }
    }
}

} // namespace tessel
