#pragma once

namespace orb {

// Placeholder until the subsystem's own operations are written.
class IOrbelDragdrop {
public:
    virtual ~IOrbelDragdrop() = default;
};

} // namespace orb
