#pragma once

#include "Image/IOrbelGDIPlus.hpp"

namespace orb {

class CGDIPlus final : public IOrbelGDIPlus {
};

} // namespace orb
