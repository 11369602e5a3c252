#pragma once

#include "Graphics/IOrbelGraphics.hpp"

namespace orb {

class CD3D11Graphics final : public IOrbelGraphics {
};

} // namespace orb
