/*
 * A final class that can be instantiated but adds nothing to IOrbelRandom.
 */
#pragma once

#include "Desktop/IOrbelRandom.hpp"

namespace orb {

class CRandom final : public IOrbelRandom {
};

} // namespace orb
