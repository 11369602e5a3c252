#pragma once

#include "Graphics/Font/IOrbelFont.hpp"

namespace orb {

class CFont final : public IOrbelFont {
};

} // namespace orb
