#pragma once

namespace orb {

// Placeholder until the subsystem's own operations are written.
class IOrbelWindow {
public:
    virtual ~IOrbelWindow() = default;
};

} // namespace orb
