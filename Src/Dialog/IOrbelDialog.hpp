#pragma once

namespace orb {

// Placeholder until the subsystem's own operations are written.
class IOrbelDialog {
public:
    virtual ~IOrbelDialog() = default;
};

} // namespace orb
