#pragma once

#include "Scene/IOrbelScene.hpp"

namespace orb {

class CD3D11Scene final : public IOrbelScene {
};

} // namespace orb
