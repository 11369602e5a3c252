#pragma once

#include "Graphics/IOrbelShader.hpp"

namespace orb {

class CShaderD3D11 final : public IOrbelShader {
};

} // namespace orb
