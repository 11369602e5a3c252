#pragma once

namespace orb {

// Placeholder until the subsystem's own operations are written.
class IOrbelMP3 {
public:
    virtual ~IOrbelMP3() = default;
};

} // namespace orb
