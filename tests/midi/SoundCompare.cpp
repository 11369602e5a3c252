/*
 * Decodes a WAV file to mono float samples and measures them: where sound begins, how loud it is
 * over time, how alike two loudness curves are, and where a note starts. ReadMono16 yields the
 * MonoSound that the measurements take, and an index from FirstSound can serve as the origin for
 * Envelope and OnsetNear. Envelope takes its values from MeanSquare; OnsetNear runs Envelope over
 * a difference signal it builds itself. Nothing is kept between calls.
 */
#include "SoundCompare.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

namespace midi_test {

namespace {

// Little-endian, put together byte by byte, so neither alignment nor host byte order matters. Each
// byte is widened before its shift, since p[3] << 24 could overflow a signed int.
std::uint32_t U32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
        static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

// The mean square of the samples in [from, to), zero outside the sound.
double MeanSquare(const MonoSound& sound, long long from, long long to) {
    double sum = 0.0;
    // Taken before the range is cut to the sound, so the missing samples weigh in as zeros: [-10,
    // 30) sums at most 30 samples but divides by 40.
    const long long count = to - from;
    from = std::max<long long>(from, 0);
    to = std::min<long long>(to, static_cast<long long>(sound.samples.size()));
    for (long long i = from; i < to; ++i) {
        sum += static_cast<double>(sound.samples[i]) * sound.samples[i];
    }
    return count > 0 ? sum / static_cast<double>(count) : 0.0;
}

} // namespace

std::optional<MonoSound> ReadMono16(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that could not be opened gives no bytes and ends here too.
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        return std::nullopt;
    }
    int channels = 0;
    MonoSound sound;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::uint8_t* chunk = bytes.data() + at;
        // Cut to the bytes that are left, so a truncated file is read as far as it goes.
        const std::size_t size = std::min<std::size_t>(U32(chunk + 4), bytes.size() - at - 8);
        if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
            // The chunk body starts at offset 8: format tag at 8, channels at 10, rate at 12, bits
            // per sample at 22. The 16 bytes required above cover them all.
            if (U16(chunk + 8) != 1 || U16(chunk + 22) != 16) {
                return std::nullopt; // not 16-bit PCM
            }
            channels = U16(chunk + 10);
            sound.rate = U32(chunk + 12);
        } else if (std::memcmp(chunk, "data", 4) == 0 && (channels == 1 || channels == 2)) {
            // Reached only once a format chunk has set the channel count. Whole frames count: 10
            // bytes of stereo make 10 / 4 = 2 frames.
            const std::size_t frames = size / (2u * channels);
            sound.samples.resize(frames);
            for (std::size_t i = 0; i < frames; ++i) {
                float sum = 0.0f;
                for (int c = 0; c < channels; ++c) {
                    sum += static_cast<std::int16_t>(U16(chunk + 8 + 2 * (i * channels + c))) / 32768.0f;
                }
                sound.samples[i] = sum / static_cast<float>(channels);
            }
            return sound;
        }
        // Chunks are padded to even length: a body of 5 bytes moves on by 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    return std::nullopt;
}

std::size_t FirstSound(const MonoSound& sound, float level) {
    for (std::size_t i = 0; i < sound.samples.size(); ++i) {
        if (std::fabs(sound.samples[i]) >= level) {
            return i;
        }
    }
    return sound.samples.size();
}

std::vector<double> Envelope(const MonoSound& sound, long long start, double lengthMs, double windowMs,
                             double hopMs) {
    const double perMs = sound.rate / 1000.0;
    const auto window = static_cast<long long>(std::lround(windowMs * perMs));
    std::vector<double> out;
    for (double t = 0.0; t < lengthMs; t += hopMs) {
        // Rounded afresh from t each time, so rounding errors do not add up from hop to hop.
        const long long centre = static_cast<long long>(start) + std::llround(t * perMs);
        out.push_back(std::sqrt(MeanSquare(sound, centre - window / 2, centre - window / 2 + window)));
    }
    return out;
}

double NormalisedCorrelation(const std::vector<double>& a, const std::vector<double>& b) {
    const std::size_t n = std::min(a.size(), b.size());
    if (n == 0) {
        return 0.0;
    }
    double meanA = 0.0;
    double meanB = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        meanA += a[i];
        meanB += b[i];
    }
    meanA /= static_cast<double>(n);
    meanB /= static_cast<double>(n);
    double ab = 0.0;
    double aa = 0.0;
    double bb = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        ab += (a[i] - meanA) * (b[i] - meanB);
        aa += (a[i] - meanA) * (a[i] - meanA);
        bb += (b[i] - meanB) * (b[i] - meanB);
    }
    // A sequence without variation has no shape to compare and would divide by zero.
    return aa > 0.0 && bb > 0.0 ? ab / std::sqrt(aa * bb) : 0.0;
}

double OnsetNear(const MonoSound& sound, std::size_t start, double expectedMs, double searchMs) {
    // The attack of a note is broadband: the envelope of the sample-to-sample difference
    // (which keeps its high frequencies) rises sharply there while held low notes barely move
    // it. The onset is where that envelope, every 0.25 ms over 2 ms windows, first gets half
    // way from its lowest to its highest value in the search window.
    constexpr double kHop = 0.25;
    MonoSound attack;
    attack.rate = sound.rate;
    const double perMs = sound.rate / 1000.0;
    const double from = expectedMs - searchMs;
    // Starts 2 ms before the search range and, with the 4 ms added to the count below, ends 2 ms
    // after it, so the windows at both edges see real signal. Envelope is then started 2 ms in,
    // which puts its first value at `from`.
    const long long first = static_cast<long long>(start) + std::llround(from * perMs) - 2 * std::llround(perMs);
    const long long count = std::llround((2.0 * searchMs + 4.0) * perMs);
    for (long long i = first; i < first + count; ++i) {
        const bool inside = i > 0 && i < static_cast<long long>(sound.samples.size());
        attack.samples.push_back(inside ? sound.samples[i] - sound.samples[i - 1] : 0.0f);
    }
    const std::vector<double> envelope =
        Envelope(attack, std::llround(2.0 * perMs), 2.0 * searchMs, 2.0, kHop);
    // Needs searchMs above zero; otherwise the envelope is empty and has no lowest or highest
    // value.
    const auto [low, high] = std::minmax_element(envelope.begin(), envelope.end());
    const double half = (*low + *high) / 2.0;
    for (std::size_t i = 0; i < envelope.size(); ++i) {
        if (envelope[i] >= half) {
            // For expectedMs 500 and searchMs 20, index 70 gives 480 + 17.5 = 497.5.
            return from + static_cast<double>(i) * kHop;
        }
    }
    return expectedMs;
}

} // namespace midi_test
