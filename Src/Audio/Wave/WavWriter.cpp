/*
 * Writes a wave as a PCM header followed by the samples just as they lie in memory. The header is
 * made first, so a wave too long for the 32-bit size fields fails before a file is opened.
 */
#include "Audio/Wave/WavWriter.hpp"

#include <cstring>
#include <limits>

#include "FileSystem/ReplacingFile.hpp"

namespace orb {

namespace {

void PutU16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

// Stores the low byte first whatever the host's order: 44100 (0xAC44) becomes 44 AC 00 00.
void PutU32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        p[i] = static_cast<uint8_t>(v >> (8 * i));
    }
}

} // namespace

std::optional<std::array<uint8_t, kWavHeaderBytes>> MakeWavHeader(uint32_t samplingRate, std::size_t sampleCount) {
    // The RIFF size counts the data plus the 36 header bytes that follow it, and that sum must fit
    // in 32 bits.
    constexpr uint64_t kLargestData = std::numeric_limits<uint32_t>::max() - 36;
    const uint64_t dataBytes = static_cast<uint64_t>(sampleCount) * sizeof(WaveSample);
    // Comparing the count by division holds even if the multiplication wrapped; the limit is
    // 1073741814 samples of 4 bytes.
    if (sampleCount > kLargestData / sizeof(WaveSample) || dataBytes > kLargestData) {
        return std::nullopt;
    }
    std::array<uint8_t, kWavHeaderBytes> h{};
    std::memcpy(&h[0], "RIFF", 4);
    // For 100 samples this is 400 + 36 = 436.
    PutU32(&h[4], static_cast<uint32_t>(dataBytes + 36));
    std::memcpy(&h[8], "WAVE", 4);
    std::memcpy(&h[12], "fmt ", 4);
    PutU32(&h[16], 16);
    PutU16(&h[20], 1); // PCM
    PutU16(&h[22], 2); // channels
    PutU32(&h[24], samplingRate);
    PutU32(&h[28], samplingRate * 4u); // byte rate
    PutU16(&h[32], 4); // block align
    PutU16(&h[34], 16); // bits per sample
    std::memcpy(&h[36], "data", 4);
    PutU32(&h[40], static_cast<uint32_t>(dataBytes));
    return h;
}

bool WriteWav(const std::wstring& path, const Wave& wave) {
    const auto header = MakeWavHeader(wave.samplingRate(), wave.size());
    if (!header) {
        return false;
    }
    ReplacingFile file;
    if (!file.open(path)) {
        return false;
    }
    const auto dataBytes = wave.size() * sizeof(WaveSample);
    // The chain stops at the first failure, so the commit is reached only after both writes
    // succeed.
    return file.write(header->data(), header->size()) && file.write(wave.data(), dataBytes) && file.commit();
}

} // namespace orb
