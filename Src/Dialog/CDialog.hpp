#pragma once

#include "Dialog/IOrbelDialog.hpp"

namespace orb {

class CDialog final : public IOrbelDialog {
};

} // namespace orb
