#pragma once

#include <string>

#include "Orbel/Wave.hpp"

namespace orb {

constexpr int kDefaultOggVorbisQuality = 80;

// Encodes the wave as stereo Ogg Vorbis at variable bit rate, quality 0..100 (values outside
// are held to that range). The file is put in place whole (ReplacingFile): missing parent
// folders are made, and a failure (the encoder refuses the rate, a write fails) leaves what was
// at the path.
bool WriteOggVorbis(const std::wstring& path, const Wave& wave, int quality = kDefaultOggVorbisQuality);

} // namespace orb
