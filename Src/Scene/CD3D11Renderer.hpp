#pragma once

#include "Scene/IOrbelRenderer.hpp"

namespace orb {

class CD3D11Renderer final : public IOrbelRenderer {
};

} // namespace orb
