/*
 * A final class that can be instantiated but adds nothing to IOrbelDragdrop.
 */
#pragma once

#include "Desktop/IOrbelDragdrop.hpp"

namespace orb {

class CDragdrop final : public IOrbelDragdrop {
};

} // namespace orb
