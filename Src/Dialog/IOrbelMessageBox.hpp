#pragma once

namespace orb {

// Placeholder until the subsystem's own operations are written.
class IOrbelMessageBox {
public:
    virtual ~IOrbelMessageBox() = default;
};

} // namespace orb
