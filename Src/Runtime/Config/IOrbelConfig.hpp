#pragma once

namespace orb {

// Placeholder until the subsystem's own operations are written.
class IOrbelConfig {
public:
    virtual ~IOrbelConfig() = default;
};

} // namespace orb
