#pragma once

#include "Runtime/IOrbelSystem.hpp"

namespace orb {

class CSystem final : public IOrbelSystem {
};

} // namespace orb
