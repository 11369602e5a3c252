#pragma once

#include <string>

#include "Orbel/Wave.hpp"

namespace orb {

constexpr int kDefaultOggVorbisQuality = 80;

// Encodes the wave as stereo Ogg Vorbis at variable bit rate, quality 0..100 (values outside
// are held to that range). Creates missing parent folders. False when the file cannot be
// opened, the encoder refuses the rate, or a write or the close fails.
bool WriteOggVorbis(const std::wstring& path, const Wave& wave, int quality = kDefaultOggVorbisQuality);

} // namespace orb
