#pragma once

namespace orb {

// Placeholder until the subsystem's own operations are written.
class IOrbelNotifier {
public:
    virtual ~IOrbelNotifier() = default;
};

} // namespace orb
