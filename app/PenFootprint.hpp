#pragma once

// The pixels a single dab of the pen (or eraser) covers, and the outline around them.

#include "Orbel/Types.hpp"

#include <cstdint>
#include <vector>

namespace tessel {

class PenFootprint {
public:
    // A piece of the outline between covered and uncovered pixels, in pixels relative to the
    // dab's centre pixel. A horizontal piece lies on the boundary above row `line` and runs
    // over columns [from, to); a vertical one lies left of column `line` over rows [from, to).
    // `outsideFirst`: the uncovered side is above (left of) the boundary.
    struct Edge {
        bool horizontal = true;
        std::int32_t line = 0;
        std::int32_t from = 0;
        std::int32_t to = 0;
        bool outsideFirst = true;
        // The boundary turns away from the covered pixels at this end (an outer corner), so a
        // line drawn outside along it goes on round the corner.
        bool outerCornerAtFrom = false;
        bool outerCornerAtTo = false;
        friend bool operator==(const Edge&, const Edge&) = default;
    };

    // The dab of a pen `size` pixels wide, as the pen paints it.
    explicit PenFootprint(std::int32_t size);

    std::int32_t size() const { return m_size; }
    // Whether the dab covers the pixel (dx, dy) from its centre pixel.
    bool covers(std::int32_t dx, std::int32_t dy) const;
    // The covered pixels' bounds relative to the centre pixel.
    orb::Rect bounds() const { return m_bounds; }
    // The outline, pieces of one boundary joined as far as they run on.
    const std::vector<Edge>& edges() const { return m_edges; }

private:
    bool outerCorner(const Edge& edge, std::int32_t along) const;

    std::int32_t m_size;
    std::int32_t m_side; // the mask is m_side × m_side around the centre pixel at (m_centre, m_centre)
    std::int32_t m_centre;
    std::vector<bool> m_mask;
    orb::Rect m_bounds;
    std::vector<Edge> m_edges;
};

} // namespace tessel
