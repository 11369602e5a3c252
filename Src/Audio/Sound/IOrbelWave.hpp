#pragma once

namespace orb {

// Placeholder until the subsystem's own operations are written.
class IOrbelWave {
public:
    virtual ~IOrbelWave() = default;
};

} // namespace orb
