// Feeds arbitrary bytes to the Ogg Vorbis reader as a file: it must never crash, read outside
// its buffers or hang, and whatever it accepts must be a well-formed wave.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "Audio/Wave/OggVorbisReader.hpp"
#include "../support/FuzzInputFile.hpp"

// libvorbisfile 1.3.7 loses its 8-byte list of stream serial numbers when opening fails after the
// first page header was read (ov_open_callbacks returning an error, then ov_clear): a leak in the
// library, not in the reader. Leaks through libvorbis and libogg, which a reader that forgot
// ov_clear would show, are still reported.
extern "C" const char* __lsan_default_suppressions() { return "leak:libvorbisfile.so\n"; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const orb::Wave wave = orb::ReadOggVorbis(orb::fuzz::WriteInput(data, size, ".ogg"));
    if (!wave.isEmpty() && wave.samplingRate() == 0) {
        std::abort();
    }
    return 0;
}
