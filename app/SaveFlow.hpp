#pragma once

#include "Orbel/Image.hpp"

#include <vector>

namespace tessel {

// The eleven file types offered when saving, PNG first so that it is selected.
std::vector<orb::FileFilter> SaveFilters();

// Asks for a path and writes the canvas there, the format following the extension. A cancelled
// dialog does nothing; a failed write is left to the engine's log.
void SaveCanvas(const orb::Image& canvas);

} // namespace tessel
