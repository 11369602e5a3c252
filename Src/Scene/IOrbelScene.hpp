#pragma once

namespace orb {

// Placeholder until the subsystem's own operations are written.
class IOrbelScene {
public:
    virtual ~IOrbelScene() = default;
};

} // namespace orb
