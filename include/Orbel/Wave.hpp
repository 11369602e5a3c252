#pragma once

/// \file
/// Sound in main memory: stereo 16-bit samples, loaded from and saved to audio files.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace orb {

/// One stereo sample: two signed 16-bit values in one 32-bit unit, left in the low half.
struct WaveSample {
    int16_t left = 0; ///< The left channel.
    int16_t right = 0; ///< The right channel.

    /// Equal when both channels are.
    friend bool operator==(const WaveSample&, const WaveSample&) = default;
};
static_assert(sizeof(WaveSample) == 4, "a wave sample is one 32-bit unit");

/// Audio file formats known to loading and saving.
enum class AudioFormat : uint32_t {
    Unknown = 0, ///< None given: taken from the file name, or not recognised.
    WAV = 1, ///< RIFF WAVE (".wav").
    OggVorbis = 2, ///< Ogg Vorbis (".ogg").
    MP3 = 3, ///< MP3 (".mp3"); read only.
    AAC = 4, ///< AAC (".m4a"); neither read nor written on this platform.
    WMA = 5, ///< Windows Media Audio (".wma"); neither read nor written on this platform.
};

/// The format named by a file extension without its dot ("wav", "OGG", ...); Unknown otherwise.
AudioFormat AudioFormatFromExtension(const std::wstring& extension);

/// Sound in main memory: stereo 16-bit samples at a sampling rate (samples per second).
///
/// Everything here works without the engine running.
class Wave {
public:
    using value_type = WaveSample; ///< The element type, as in a standard container.
    using iterator = std::vector<WaveSample>::iterator; ///< Iterator over the samples.
    using const_iterator = std::vector<WaveSample>::const_iterator; ///< Read-only iterator over the samples.

    /// The empty wave, at rate 0.
    Wave() = default;
    /// A wave of `count` silent samples at `samplingRate`.
    Wave(std::size_t count, uint32_t samplingRate);
    /// A wave of the given samples at `samplingRate`.
    Wave(std::vector<WaveSample> samples, uint32_t samplingRate);

    /// Reads a WAV, Ogg Vorbis or MP3 file (recognised by content, then by extension).
    /// Empty when the file cannot be read or its format is not supported.
    ///
    /// WAV files may hold 8-bit or 16-bit PCM or 32-bit float samples, mono or stereo; mono is
    /// read into both channels. MP3 is recognised by the extension ".mp3" only. A fail entry
    /// when the file cannot be opened or is AAC or WMA; a file of another format or a damaged
    /// one gives an empty wave without an entry.
    static Wave load(const std::wstring& path);

    /// Writes the wave; AudioFormat::Unknown takes the format from the path's extension, and
    /// a format without a writer of its own is written as WAV. False for an empty wave, a
    /// format this platform cannot encode, or a failed write.
    ///
    /// WAV is written as 16-bit stereo PCM, Ogg Vorbis at quality 80. What was at the path is
    /// only ever replaced by the complete new file (missing folders are made). A failed write,
    /// and MP3, AAC and WMA (which have no encoder here), give a fail entry;
    /// FileSystem::LastSaveError() says why in words for the user.
    bool save(const std::wstring& path, AudioFormat format = AudioFormat::Unknown) const;

    /// True when the wave has no samples.
    bool isEmpty() const noexcept { return m_samples.empty(); }
    /// The number of samples.
    std::size_t size() const noexcept { return m_samples.size(); }
    /// Length in seconds (0 when the rate is 0).
    double lengthSec() const noexcept;

    /// Samples per second.
    uint32_t samplingRate() const noexcept { return m_samplingRate; }
    /// Sets the samples per second (the samples stay as they are).
    void setSamplingRate(uint32_t samplingRate) noexcept { m_samplingRate = samplingRate; }

    /// The first sample.
    WaveSample* data() noexcept { return m_samples.data(); }
    /// The first sample.
    const WaveSample* data() const noexcept { return m_samples.data(); }
    /// The sample at `index` (not checked).
    WaveSample& operator[](std::size_t index) { return m_samples[index]; }
    /// The sample at `index` (not checked).
    const WaveSample& operator[](std::size_t index) const { return m_samples[index]; }
    /// The first sample, for range-for.
    iterator begin() noexcept { return m_samples.begin(); }
    /// Past the last sample.
    iterator end() noexcept { return m_samples.end(); }
    /// The first sample.
    const_iterator begin() const noexcept { return m_samples.begin(); }
    /// Past the last sample.
    const_iterator end() const noexcept { return m_samples.end(); }

    /// Sets the number of samples; new ones are silent.
    void resize(std::size_t count) { m_samples.resize(count); }
    /// Removes every sample (the rate stays).
    void clear() noexcept { m_samples.clear(); }
    /// Adds a sample at the end.
    void push_back(const WaveSample& sample) { m_samples.push_back(sample); }
    /// The samples.
    std::vector<WaveSample>& samples() noexcept { return m_samples; }
    /// The samples.
    const std::vector<WaveSample>& samples() const noexcept { return m_samples; }

private:
    std::vector<WaveSample> m_samples;
    uint32_t m_samplingRate = 0;
};

} // namespace orb
