#pragma once

namespace orb {

// Placeholder until the subsystem's own operations are written.
class IOrbelGDIPlus {
public:
    virtual ~IOrbelGDIPlus() = default;
};

} // namespace orb
