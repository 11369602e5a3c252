#pragma once

namespace orb {

// Placeholder until the subsystem's own operations are written.
class IOrbelProfiler {
public:
    virtual ~IOrbelProfiler() = default;
};

} // namespace orb
