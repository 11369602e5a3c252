#pragma once

#include <string>

#include "Orbel/Wave.hpp"

namespace orb {

// The system's audio codecs for AAC and WMA (decoding) and MP3, AAC and WMA (encoding).
class IOrbelMF {
public:
    virtual ~IOrbelMF() = default;
    // False when the codecs are not available (start-up logs a warning and goes on).
    virtual bool init() = 0;
    // Decodes an AAC (".m4a") or WMA file; empty on failure.
    virtual Wave load(const std::wstring& path) = 0;
    // Encodes the wave as MP3, AAC or WMA; false on failure.
    virtual bool save(const std::wstring& path, const Wave& wave, AudioFormat format) = 0;
};

} // namespace orb
