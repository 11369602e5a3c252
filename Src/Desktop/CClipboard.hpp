/*
 * A final class that can be instantiated but adds nothing to IOrbelClipboard.
 */
#pragma once

#include "Desktop/IOrbelClipboard.hpp"

namespace orb {

class CClipboard final : public IOrbelClipboard {
};

} // namespace orb
