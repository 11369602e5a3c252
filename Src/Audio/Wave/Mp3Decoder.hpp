#pragma once

#include <string>

#include "Orbel/Wave.hpp"

namespace orb {

// Decodes a whole MP3 file into stereo 16-bit samples at the stream's rate (mono streams
// give both channels the same value). Decoding stops where the rate changes. Empty when the
// file cannot be opened or decoded.
Wave DecodeMp3File(const std::wstring& path);

// True when the decoding library can be used in this process.
bool Mp3DecoderAvailable();

} // namespace orb
