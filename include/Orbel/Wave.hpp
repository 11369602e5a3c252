#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace orb {

// One stereo sample: two signed 16-bit values in one 32-bit unit, left in the low half.
struct WaveSample {
    int16_t left = 0;
    int16_t right = 0;

    friend bool operator==(const WaveSample&, const WaveSample&) = default;
};
static_assert(sizeof(WaveSample) == 4, "a wave sample is one 32-bit unit");

// Audio file formats known to loading and saving.
enum class AudioFormat : uint32_t {
    Unknown = 0,
    WAV = 1,
    OggVorbis = 2,
    MP3 = 3,
    AAC = 4, // ".m4a"
    WMA = 5,
};

// The format named by a file extension without its dot ("wav", "OGG", ...); Unknown otherwise.
AudioFormat AudioFormatFromExtension(const std::wstring& extension);

// Sound in main memory: stereo 16-bit samples at a sampling rate (samples per second).
class Wave {
public:
    using value_type = WaveSample;
    using iterator = std::vector<WaveSample>::iterator;
    using const_iterator = std::vector<WaveSample>::const_iterator;

    Wave() = default;
    // A wave of `count` silent samples at `samplingRate`.
    Wave(std::size_t count, uint32_t samplingRate);
    Wave(std::vector<WaveSample> samples, uint32_t samplingRate);

    // Reads a WAV, Ogg Vorbis or MP3 file (recognised by content, then by extension).
    // Empty when the file cannot be read or its format is not supported.
    static Wave load(const std::wstring& path);

    // Writes the wave; AudioFormat::Unknown takes the format from the path's extension, and
    // a format without a writer of its own is written as WAV. False for an empty wave, a
    // format this platform cannot encode, or a failed write.
    bool save(const std::wstring& path, AudioFormat format = AudioFormat::Unknown) const;

    bool isEmpty() const noexcept { return m_samples.empty(); }
    std::size_t size() const noexcept { return m_samples.size(); }
    // Length in seconds (0 when the rate is 0).
    double lengthSec() const noexcept;

    uint32_t samplingRate() const noexcept { return m_samplingRate; }
    void setSamplingRate(uint32_t samplingRate) noexcept { m_samplingRate = samplingRate; }

    WaveSample* data() noexcept { return m_samples.data(); }
    const WaveSample* data() const noexcept { return m_samples.data(); }
    WaveSample& operator[](std::size_t index) { return m_samples[index]; }
    const WaveSample& operator[](std::size_t index) const { return m_samples[index]; }
    iterator begin() noexcept { return m_samples.begin(); }
    iterator end() noexcept { return m_samples.end(); }
    const_iterator begin() const noexcept { return m_samples.begin(); }
    const_iterator end() const noexcept { return m_samples.end(); }

    void resize(std::size_t count) { m_samples.resize(count); }
    void clear() noexcept { m_samples.clear(); }
    void push_back(const WaveSample& sample) { m_samples.push_back(sample); }
    std::vector<WaveSample>& samples() noexcept { return m_samples; }
    const std::vector<WaveSample>& samples() const noexcept { return m_samples; }

private:
    std::vector<WaveSample> m_samples;
    uint32_t m_samplingRate = 0;
};

} // namespace orb
