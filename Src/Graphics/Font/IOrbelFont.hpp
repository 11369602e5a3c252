#pragma once

namespace orb {

// Placeholder until the subsystem's own operations are written.
class IOrbelFont {
public:
    virtual ~IOrbelFont() = default;
};

} // namespace orb
