#pragma once

namespace orb {

// Placeholder until the subsystem's own operations are written.
class IOrbelShader {
public:
    virtual ~IOrbelShader() = default;
};

} // namespace orb
