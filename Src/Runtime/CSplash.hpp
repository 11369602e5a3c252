#pragma once

#include "Runtime/IOrbelSplash.hpp"

namespace orb {

class CSplash final : public IOrbelSplash {
};

} // namespace orb
