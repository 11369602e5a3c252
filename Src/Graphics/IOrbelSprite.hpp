#pragma once

namespace orb {

// Placeholder until the subsystem's own operations are written.
class IOrbelSprite {
public:
    virtual ~IOrbelSprite() = default;
};

} // namespace orb
