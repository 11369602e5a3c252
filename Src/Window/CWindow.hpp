#pragma once

#include "Window/IOrbelWindow.hpp"

namespace orb {

class CWindow final : public IOrbelWindow {
};

} // namespace orb
