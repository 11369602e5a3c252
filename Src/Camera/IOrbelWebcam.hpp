#pragma once

namespace orb {

// Placeholder until the subsystem's own operations are written.
class IOrbelWebcam {
public:
    virtual ~IOrbelWebcam() = default;
};

} // namespace orb
