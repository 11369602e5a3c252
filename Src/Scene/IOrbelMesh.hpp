#pragma once

namespace orb {

// Placeholder until the subsystem's own operations are written.
class IOrbelMesh {
public:
    virtual ~IOrbelMesh() = default;
};

} // namespace orb
