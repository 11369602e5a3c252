#pragma once

namespace orb {

// Placeholder until the subsystem's own operations are written.
class IOrbelAddon {
public:
    virtual ~IOrbelAddon() = default;
};

} // namespace orb
