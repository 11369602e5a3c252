#pragma once

// Draws the picture as the editor shows it: a checkerboard behind its transparent pixels, the
// picture, the grid between magnified pixels and the outline of the pen's footprint.

#include "CanvasView.hpp"
#include "PenFootprint.hpp"

#include "Orbel/Texture.hpp"
#include "Orbel/Types.hpp"

#include <cstdint>
#include <optional>

namespace tessel {

class CanvasDrawing {
public:
    // Client pixels of one checkerboard square.
    static constexpr std::int32_t CheckerSquare = 8;
    static constexpr orb::Color CheckerLight{255, 255, 255, 255};
    static constexpr orb::Color CheckerDark{204, 204, 204, 255};
    static constexpr orb::Color GridColour{96, 96, 96, 140};
    static constexpr orb::Color OutlineDark{0, 0, 0, 255};
    static constexpr orb::Color OutlineLight{255, 255, 255, 255};

    // Needs the running engine (it makes the checkerboard's texture).
    CanvasDrawing();

    // The checkerboard over the canvas rectangle, then the picture (a texture of its size).
    void drawPicture(const CanvasView& view, const orb::Texture& picture) const;
    // One-pixel lines on the left and top edges of every magnified pixel but the first, over
    // the part of the canvas inside the client area.
    void drawGrid(const CanvasView& view, std::int32_t clientWidth, std::int32_t clientHeight) const;
    // The footprint's outline around picture pixel `at`: a dark line just outside the covered
    // pixels and a light one outside it.
    void drawOutline(const CanvasView& view, const PenFootprint& footprint, const orb::Point& at) const;

private:
    orb::Texture m_checker;
};

} // namespace tessel
