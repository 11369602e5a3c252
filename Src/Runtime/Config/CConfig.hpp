/*
 * Derives a final class from IOrbelConfig and adds no members to it.
 */
#pragma once

#include "Runtime/Config/IOrbelConfig.hpp"

namespace orb {

class CConfig final : public IOrbelConfig {
};

} // namespace orb
