#pragma once

namespace orb {

// Placeholder until the subsystem's own operations are written.
class IOrbelInternet {
public:
    virtual ~IOrbelInternet() = default;
};

} // namespace orb
