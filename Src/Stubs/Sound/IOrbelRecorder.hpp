#pragma once

namespace orb {

// Microphone recording (not started by the engine).
class IOrbelRecorder {
public:
    virtual ~IOrbelRecorder() = default;
};

} // namespace orb
