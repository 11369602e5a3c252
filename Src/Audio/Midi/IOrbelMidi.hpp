#pragma once

namespace orb {

// Placeholder until the subsystem's own operations are written.
class IOrbelMidi {
public:
    virtual ~IOrbelMidi() = default;
};

} // namespace orb
