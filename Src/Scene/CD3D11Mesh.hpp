/*
 * Adds neither state nor operations to the mesh interface it implements.
 */
#pragma once

#include "Scene/IOrbelMesh.hpp"

namespace orb {

class CD3D11Mesh final : public IOrbelMesh {
};

} // namespace orb
