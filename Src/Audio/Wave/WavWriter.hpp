#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "Orbel/Wave.hpp"

namespace orb {

constexpr std::size_t kWavHeaderBytes = 44;

// The 44-byte header of a 16-bit stereo PCM file holding `sampleCount` samples; nothing when
// the sample bytes do not fit the header's 32-bit sizes.
std::optional<std::array<uint8_t, kWavHeaderBytes>> MakeWavHeader(uint32_t samplingRate, std::size_t sampleCount);

// Writes the wave as a 16-bit stereo PCM WAV file, put in place whole (ReplacingFile). False
// when the wave is too long for the format or the file cannot be written; what was at the path
// then stays.
bool WriteWav(const std::wstring& path, const Wave& wave);

} // namespace orb
