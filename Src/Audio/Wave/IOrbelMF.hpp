#pragma once

namespace orb {

// Placeholder until the subsystem's own operations are written.
class IOrbelMF {
public:
    virtual ~IOrbelMF() = default;
};

} // namespace orb
