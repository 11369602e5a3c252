#pragma once

namespace orb {

// Placeholder until the subsystem's own operations are written.
class IOrbelSplash {
public:
    virtual ~IOrbelSplash() = default;
};

} // namespace orb
