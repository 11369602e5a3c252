#pragma once

#include "GUI/IOrbelGUI.hpp"

namespace orb {

class CGUI final : public IOrbelGUI {
};

} // namespace orb
