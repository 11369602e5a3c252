#include "Audio/Wave/OggVorbisReader.hpp"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>

#include <vorbis/vorbisfile.h>

#include "Orbel/Text.hpp"

namespace orb {

namespace {

constexpr int kReadBytes = 4096;
constexpr uint32_t kFallbackRate = 44100;
// Reservation made from the stream's own sample count (the granule position of its last page,
// which anyone can write) is held to this many samples, and to what a file of its size can
// hold: Vorbis at its lowest rates codes fewer than 32 frames per byte, except silence. Longer
// streams still decode, the buffer just grows as it goes.
constexpr ogg_int64_t kLargestReservation = ogg_int64_t{1} << 26;
constexpr ogg_int64_t kMostFramesPerByte = 32;

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

struct VorbisFile {
    OggVorbis_File file{};
    ~VorbisFile() { ov_clear(&file); }
};

void Append(std::vector<WaveSample>& out, const int16_t* pcm, std::size_t frames, int channels) {
    const std::size_t start = out.size();
    out.resize(start + frames);
    WaveSample* dst = out.data() + start;
    if (channels == 2) {
        for (std::size_t i = 0; i < frames; ++i) {
            dst[i] = WaveSample{pcm[2 * i], pcm[2 * i + 1]};
        }
    } else {
        for (std::size_t i = 0; i < frames; ++i) {
            dst[i] = WaveSample{pcm[i], pcm[i]};
        }
    }
}

} // namespace

Wave ReadOggVorbis(const std::wstring& path) {
    const std::string narrow = WideToNarrow(path);
    if (narrow.empty()) {
        return {};
    }
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(narrow.c_str(), "rb"));
    if (!file) {
        return {};
    }
    VorbisFile vf;
    if (ov_open_callbacks(file.get(), &vf.file, nullptr, 0, OV_CALLBACKS_NOCLOSE) != 0) {
        return {};
    }
    // After opening a chained file libvorbisfile can stand at the last link; decoding starts
    // from the first one.
    if (ov_streams(&vf.file) > 1 && ov_raw_seek(&vf.file, 0) != 0) {
        return {};
    }
    const vorbis_info* info = ov_info(&vf.file, 0);
    if (!info || (info->channels != 1 && info->channels != 2)) {
        return {};
    }
    const int channels = info->channels;
    const long rate = info->rate;

    std::vector<WaveSample> samples;
    const ogg_int64_t total = ov_pcm_total(&vf.file, -1);
    std::error_code sizeError;
    const std::uintmax_t fileBytes = std::filesystem::file_size(narrow, sizeError);
    if (total > 0 && !sizeError) {
        const ogg_int64_t fileCanHold =
            static_cast<ogg_int64_t>(std::min<std::uintmax_t>(fileBytes, kLargestReservation)) * kMostFramesPerByte;
        samples.reserve(static_cast<std::size_t>(std::min({total, kLargestReservation, fileCanHold})));
    }
    int16_t pcm[kReadBytes / sizeof(int16_t)];
    int firstLink = -1;
    for (;;) {
        int link = 0;
        const long got = ov_read(&vf.file, reinterpret_cast<char*>(pcm), kReadBytes, 0 /* little-endian */,
                                 2 /* 16-bit */, 1 /* signed */, &link);
        if (got == 0) {
            break;
        }
        if (got < 0) {
            return {};
        }
        if (firstLink < 0) {
            firstLink = link;
        } else if (link != firstLink) {
            const vorbis_info* linkInfo = ov_info(&vf.file, link);
            if (!linkInfo || linkInfo->channels != channels || linkInfo->rate != rate) {
                break; // later links with another layout are not part of this wave
            }
        }
        const std::size_t frames = static_cast<std::size_t>(got) / (sizeof(int16_t) * channels);
        Append(samples, pcm, frames, channels);
    }
    const uint32_t waveRate = rate > 0 ? static_cast<uint32_t>(rate) : kFallbackRate;
    return Wave(std::move(samples), waveRate);
}

} // namespace orb
