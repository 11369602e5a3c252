#pragma once

namespace orb {

// Placeholder until the subsystem's own operations are written.
class IOrbelRandom {
public:
    virtual ~IOrbelRandom() = default;
};

} // namespace orb
