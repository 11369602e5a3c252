#pragma once

namespace orb {

// Placeholder until the subsystem's own operations are written.
class IOrbelClipboard {
public:
    virtual ~IOrbelClipboard() = default;
};

} // namespace orb
