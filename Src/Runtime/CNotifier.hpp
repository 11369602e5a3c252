#pragma once

#include "Runtime/IOrbelNotifier.hpp"

namespace orb {

class CNotifier final : public IOrbelNotifier {
};

} // namespace orb
