/*
 * Holds the one clamp that setSize and changeSize share.
 */
#include "Pen.hpp"

#include <algorithm>

namespace tessel {

void Pen::setSize(std::int32_t size) { m_size = std::clamp(size, MinSize, MaxSize); }

} // namespace tessel
