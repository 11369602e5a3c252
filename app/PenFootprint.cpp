/*
 * Finds which pixels a pen dab covers by painting one into a scratch image, then traces the
 * outline around them. The constructor does all the work in order: mask, bounds, edges. The
 * tracing reads the mask through covers and outerCorner, so the mask must be complete before it
 * starts. Painted positions count from the image's corner, while bounds and edges are relative to
 * the centre pixel.
 */
#include "PenFootprint.hpp"

#include "CanvasEdits.hpp"

#include "Orbel/Image.hpp"

#include <algorithm>

namespace tessel {

PenFootprint::PenFootprint(std::int32_t size) : m_size(size) {
    // Painted as the pen paints a click, into a picture with room around the dab.
    m_centre = size / 2 + 3;
    // Odd, so that one pixel is the exact centre: size 5 gives centre 5 and side 11.
    m_side = 2 * m_centre + 1;
    orb::Image dab(static_cast<std::uint32_t>(m_side), static_cast<std::uint32_t>(m_side), Transparent);
    const orb::Vec2 at{static_cast<double>(m_centre), static_cast<double>(m_centre)};
    // Start and end are the same point, which makes the segment a single dab.
    PaintSegment(dab, at, at, size, orb::Color(255, 255, 255, 255));
    m_mask.assign(static_cast<std::size_t>(m_side) * m_side, false);
    // Starts inside out, so the first covered pixel sets all four limits; right stays -1 if
    // nothing is covered.
    std::int32_t left = m_side, top = m_side, right = -1, bottom = -1;
    for (std::int32_t y = 0; y < m_side; ++y) {
        for (std::int32_t x = 0; x < m_side; ++x) {
            if (dab[y][x].a != 0) {
                m_mask[static_cast<std::size_t>(y) * m_side + x] = true;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right < 0) {
        m_bounds = {};
        return;
    }
    m_bounds = {left - m_centre, top - m_centre, right - left + 1, bottom - top + 1};

    // Horizontal boundaries: between rows y - 1 and y, runs of columns where exactly one side
    // is covered (joined while the outside stays on the same side); then the vertical ones.
    for (const bool horizontal : {true, false}) {
        // One more line than there are rows or columns, to include both outer borders.
        for (std::int32_t line = 0; line <= m_side; ++line) {
            Edge run;
            bool open = false;
            // The extra step at m_side leaves before and after equal, which closes a run still
            // open there.
            for (std::int32_t along = 0; along <= m_side; ++along) {
                bool before = false, after = false;
                if (along < m_side) {
                    const std::int32_t bx = horizontal ? along : line - 1;
                    const std::int32_t by = horizontal ? line - 1 : along;
                    const std::int32_t ax = horizontal ? along : line;
                    const std::int32_t ay = horizontal ? line : along;
                    before = covers(bx - m_centre, by - m_centre);
                    after = covers(ax - m_centre, ay - m_centre);
                }
                const bool boundary = before != after;
                const bool outsideFirst = after;
                // When the covered side flips, the run closes here and the next one opens below in
                // the same step.
                if (open && (!boundary || outsideFirst != run.outsideFirst)) {
                    run.to = along - m_centre;
                    run.outerCornerAtFrom = outerCorner(run, run.from - 1);
                    run.outerCornerAtTo = outerCorner(run, run.to);
                    m_edges.push_back(run);
                    open = false;
                }
                if (boundary && !open) {
                    run = Edge{horizontal, line - m_centre, along - m_centre, 0, outsideFirst};
                    open = true;
                }
            }
        }
    }
}

bool PenFootprint::outerCorner(const Edge& edge, std::int32_t along) const {
    // The pixels just past the end of the piece, on either side of its boundary: neither covered.
    for (const std::int32_t across : {edge.line - 1, edge.line}) {
        if (edge.horizontal ? covers(along, across) : covers(across, along)) {
            return false;
        }
    }
    return true;
}

bool PenFootprint::covers(std::int32_t dx, std::int32_t dy) const {
    const std::int32_t x = dx + m_centre;
    const std::int32_t y = dy + m_centre;
    // Positions off the mask count as uncovered, which lets the tracing look one row or column
    // past it.
    return x >= 0 && y >= 0 && x < m_side && y < m_side && m_mask[static_cast<std::size_t>(y) * m_side + x];
}

} // namespace tessel
