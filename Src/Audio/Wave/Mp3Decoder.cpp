/*
 * Decodes an MP3 file with libmpg123, its output fixed to stereo signed 16-bit so that the decoded
 * bytes can be copied straight into WaveSample entries. The availability check and the decoding
 * each make a handle of their own, which is closed and deleted when it goes out of scope.
 */
#include "Audio/Wave/Mp3Decoder.hpp"

#include <algorithm>
#include <cstring>
#include <memory>

#include <mpg123.h>

#include "Orbel/Text.hpp"

namespace orb {

namespace {

constexpr std::size_t kReadBytes = 16 * 1024;
// Caps only the up-front reservation: 2^26 samples, about 25 minutes at 44100 Hz. A longer stream
// still decodes, and the vector grows as needed.
constexpr off_t kLargestReservation = off_t{1} << 26;

struct HandleDeleter {
    void operator()(mpg123_handle* handle) const {
        mpg123_close(handle);
        mpg123_delete(handle);
    }
};
using Mp3Handle = std::unique_ptr<mpg123_handle, HandleDeleter>;

Mp3Handle NewHandle() {
    int error = MPG123_OK;
    Mp3Handle handle(mpg123_new(nullptr, &error));
    if (!handle || error != MPG123_OK) {
        return nullptr;
    }
    mpg123_param(handle.get(), MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    return handle;
}

} // namespace

bool Mp3DecoderAvailable() { return NewHandle() != nullptr; }

Wave DecodeMp3File(const std::wstring& path) {
    const std::string narrow = WideToNarrow(path);
    Mp3Handle handle = NewHandle();
    if (narrow.empty() || !handle) {
        return {};
    }
    mpg123_handle* mh = handle.get();
    if (mpg123_open_fixed(mh, narrow.c_str(), MPG123_STEREO, MPG123_ENC_SIGNED_16) != MPG123_OK) {
        return {};
    }
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    if (mpg123_getformat(mh, &rate, &channels, &encoding) != MPG123_OK || rate <= 0 || channels != 2 ||
        encoding != MPG123_ENC_SIGNED_16) {
        return {};
    }
    std::vector<WaveSample> samples;
    // The scan walks the whole file so that the length is exact rather than estimated. If it
    // fails, only the reservation is skipped.
    if (mpg123_scan(mh) == MPG123_OK) {
        const off_t length = mpg123_length(mh);
        if (length > 0) {
            samples.reserve(static_cast<std::size_t>(std::min(length, kLargestReservation)));
        }
    }
    std::vector<unsigned char> buffer(kReadBytes);
    for (;;) {
        std::size_t done = 0;
        const int result = mpg123_read(mh, buffer.data(), buffer.size(), &done);
        // A format report at the same rate goes on to the copy below; a different rate ends the
        // loop and keeps what was decoded so far.
        if (result == MPG123_NEW_FORMAT) {
            long newRate = 0;
            if (mpg123_getformat(mh, &newRate, &channels, &encoding) != MPG123_OK || newRate != rate) {
                break;
            }
        } else if (result != MPG123_OK && result != MPG123_DONE) {
            // A decoding error drops the samples already gathered, so no partial wave is returned.
            return {};
        }
        // A full buffer of 16384 bytes gives 4096 samples. The copy comes before the MPG123_DONE
        // test because the last read may still deliver data.
        const std::size_t frames = done / sizeof(WaveSample);
        const std::size_t start = samples.size();
        samples.resize(start + frames);
        std::memcpy(samples.data() + start, buffer.data(), frames * sizeof(WaveSample));
        if (result == MPG123_DONE) {
            break;
        }
    }
    return Wave(std::move(samples), static_cast<uint32_t>(rate));
}

} // namespace orb
