// Feeds arbitrary bytes to the WAV reader: it must never read outside its input, crash or
// allocate more than the input can hold.

#include <cstddef>
#include <cstdint>

#include "Audio/Wave/ByteSource.hpp"
#include "Audio/Wave/WavReader.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    orb::MemoryByteSource source(data, size);
    const orb::Wave wave = orb::ReadWav(source);
    // 8-bit mono is the densest layout: one sample per input byte.
    if (wave.size() > size) {
        __builtin_trap();
    }
    return 0;
}
