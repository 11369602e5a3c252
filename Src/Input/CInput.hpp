#pragma once

#include "Input/IOrbelInput.hpp"

namespace orb {

class CInput final : public IOrbelInput {
};

} // namespace orb
