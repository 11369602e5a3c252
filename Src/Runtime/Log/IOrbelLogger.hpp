#pragma once

namespace orb {

// Placeholder until the subsystem's own operations are written.
class IOrbelLogger {
public:
    virtual ~IOrbelLogger() = default;
};

} // namespace orb
