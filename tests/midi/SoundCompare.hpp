#pragma once

// Compares two renders of the same music: their loudness envelopes and the moments at which
// their notes start.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <vector>

namespace midi_test {

// A 16-bit PCM WAV file mixed down to one channel, samples in -1..1.
struct MonoSound {
    std::vector<float> samples;
    double rate = 0.0;
};

// Reads a plain 16-bit PCM WAV file (mono or stereo); nothing for anything else.
std::optional<MonoSound> ReadMono16(const std::filesystem::path& path);

// The first sample whose magnitude reaches `level`; the size when none does.
std::size_t FirstSound(const MonoSound& sound, float level);

// Root mean square over windows of `windowMs`, one value every `hopMs` from `start` on, for
// `lengthMs`; windows past the end count as silence.
std::vector<double> Envelope(const MonoSound& sound, long long start, double lengthMs, double windowMs,
                             double hopMs);

// The normalised cross-correlation of two sequences of one length, at lag zero, with their
// means taken away (1 for the same shape, whatever the scale).
double NormalisedCorrelation(const std::vector<double>& a, const std::vector<double>& b);

// Where a note starts near `expectedMs` (from `start`), in milliseconds from `start`: where the
// envelope of the signal's high frequencies first gets half way up its range within
// ±`searchMs`.
double OnsetNear(const MonoSound& sound, std::size_t start, double expectedMs, double searchMs);

} // namespace midi_test
