#pragma once

namespace orb {

// Placeholder until the subsystem's own operations are written.
class IOrbelGUI {
public:
    virtual ~IOrbelGUI() = default;
};

} // namespace orb
