#pragma once

#include "Graphics/IOrbelTexture.hpp"

namespace orb {

class CD3D11Texture final : public IOrbelTexture {
};

} // namespace orb
