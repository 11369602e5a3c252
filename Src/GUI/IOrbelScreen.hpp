#pragma once

namespace orb {

// Placeholder until the subsystem's own operations are written.
class IOrbelScreen {
public:
    virtual ~IOrbelScreen() = default;
};

} // namespace orb
