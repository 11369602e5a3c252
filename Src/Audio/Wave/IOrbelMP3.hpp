#pragma once

#include <string>

#include "Orbel/Wave.hpp"

namespace orb {

// MP3 decoding.
class IOrbelMP3 {
public:
    virtual ~IOrbelMP3() = default;
    // Prepares the decoder; false when it cannot be used (start-up then fails).
    virtual bool init() = 0;
    // Decodes a whole MP3 file into stereo 16-bit samples; empty on failure.
    virtual Wave load(const std::wstring& path) = 0;
};

} // namespace orb
