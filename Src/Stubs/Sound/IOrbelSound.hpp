#pragma once

namespace orb {

// Sound playback.
class IOrbelSound {
public:
    virtual ~IOrbelSound() = default;
    // False when playback cannot be prepared (start-up then fails).
    virtual bool init() = 0;
};

} // namespace orb
