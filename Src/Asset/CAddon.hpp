/*
 * A final, concrete add-on class that adds nothing to its interface.
 */
#pragma once

#include "Asset/IOrbelAddon.hpp"

namespace orb {

class CAddon final : public IOrbelAddon {
};

} // namespace orb
