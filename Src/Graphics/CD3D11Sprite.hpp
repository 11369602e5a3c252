#pragma once

#include "Graphics/IOrbelSprite.hpp"

namespace orb {

class CD3D11Sprite final : public IOrbelSprite {
};

} // namespace orb
