/*
 * A concrete, empty marker detector that adds nothing to its interface.
 */
#pragma once

#include "Stubs/Camera/IOrbelARMarker.hpp"

namespace orb {

class CARMarker final : public IOrbelARMarker {};

} // namespace orb
