// Feeds arbitrary bytes to the Ogg Vorbis reader as a file: it must never crash, read outside
// its buffers or hang, and whatever it accepts must be a well-formed wave.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "Audio/Wave/OggVorbisReader.hpp"
#include "FuzzInputFile.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const orb::Wave wave = orb::ReadOggVorbis(orb::fuzz::WriteInput(data, size, ".ogg"));
    if (!wave.isEmpty() && wave.samplingRate() == 0) {
        std::abort();
    }
    return 0;
}
