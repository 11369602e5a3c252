#pragma once

namespace orb {

// Placeholder until the subsystem's own operations are written.
class IOrbelAsset {
public:
    virtual ~IOrbelAsset() = default;
};

} // namespace orb
