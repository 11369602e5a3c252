#pragma once

namespace orb {

// Waveform editing (tempo and pitch changes).
class IOrbelWave {
public:
    virtual ~IOrbelWave() = default;
    // False when editing cannot be prepared (start-up then fails).
    virtual bool init() = 0;
};

} // namespace orb
