/*
 * A final, concrete asset class that adds nothing to its interface.
 */
#pragma once

#include "Asset/IOrbelAsset.hpp"

namespace orb {

class CAsset final : public IOrbelAsset {
};

} // namespace orb
