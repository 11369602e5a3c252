// Feeds arbitrary bytes to the MP3 loader as a .mp3 file, through the same path as a game's
// Wave::load: it must never crash, read outside its buffers or hang, and whatever it accepts
// must be a well-formed wave.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "../support/FuzzInputFile.hpp"
#include "Orbel/Wave.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const orb::Wave wave = orb::Wave::load(orb::fuzz::WriteInput(data, size, ".mp3"));
    if (!wave.isEmpty() && wave.samplingRate() == 0) {
        std::abort();
    }
    return 0;
}
