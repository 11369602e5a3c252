#pragma once

#include <string>

#include "Orbel/Wave.hpp"

namespace orb {

// Decodes a whole Ogg Vorbis file (mono or stereo). A chained stream is cut where a later
// link changes the channel count or the rate. Empty when the file cannot be decoded.
Wave ReadOggVorbis(const std::wstring& path);

} // namespace orb
