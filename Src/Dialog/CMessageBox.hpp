#pragma once

#include "Dialog/IOrbelMessageBox.hpp"

namespace orb {

class CMessageBox final : public IOrbelMessageBox {
};

} // namespace orb
