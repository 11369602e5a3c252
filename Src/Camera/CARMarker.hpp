/*
 * Supplies a concrete final class for IOrbelARMarker, adding no members.
 */
#pragma once

#include "Camera/IOrbelARMarker.hpp"

namespace orb {

class CARMarker final : public IOrbelARMarker {};

} // namespace orb
