#pragma once

namespace orb {

// Placeholder until the subsystem's own operations are written.
class IOrbelTexture {
public:
    virtual ~IOrbelTexture() = default;
};

} // namespace orb
