/*
 * An empty final subclass of its interface, adding no operation or state.
 */
#pragma once

#include "Runtime/Log/IOrbelLogger.hpp"

namespace orb {

class CLogger final : public IOrbelLogger {
};

} // namespace orb
