/*
 * A GUI with nothing to prepare, so init returns true.
 */
#pragma once

#include "Stubs/GUI/IOrbelGUI.hpp"

namespace orb {

class CGUI final : public IOrbelGUI {
public:
    bool init() override { return true; }
};

} // namespace orb
