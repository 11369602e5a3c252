#pragma once

#include "GUI/IOrbelScreen.hpp"

namespace orb {

class CScreen final : public IOrbelScreen {
};

} // namespace orb
