/*
 * An empty final subclass of its interface, adding no operation or state.
 */
#pragma once

#include "Runtime/Profiler/IOrbelProfiler.hpp"

namespace orb {

class CProfiler final : public IOrbelProfiler {
};

} // namespace orb
