#pragma once

namespace orb {

// Placeholder until the subsystem's own operations are written.
class IOrbelARMarker {
public:
    virtual ~IOrbelARMarker() = default;
};

} // namespace orb
