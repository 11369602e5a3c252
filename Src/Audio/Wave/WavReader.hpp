#pragma once

#include "Audio/Wave/ByteSource.hpp"
#include "Orbel/Wave.hpp"

namespace orb {

// Reads a RIFF WAVE stream from the source's current position: 8-bit and 16-bit PCM and
// 32-bit IEEE float, mono or stereo, with the plain format tags or the extensible one
// (WAVE_FORMAT_EXTENSIBLE) whose subformat is PCM or IEEE float, read by the same rules.
// Empty for anything else or a damaged file; never reads outside the source.
Wave ReadWav(ByteSource& source);

// One 32-bit float sample as a 16-bit value: trunc(x × 32767), held within the 16-bit range.
int16_t FloatToSample16(float value) noexcept;

} // namespace orb
