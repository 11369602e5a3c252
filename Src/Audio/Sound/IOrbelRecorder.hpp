#pragma once

namespace orb {

// Placeholder until the subsystem's own operations are written.
class IOrbelRecorder {
public:
    virtual ~IOrbelRecorder() = default;
};

} // namespace orb
