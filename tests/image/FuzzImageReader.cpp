// libFuzzer target for one image reader, chosen at build time by ORB_FUZZ_READER.

#include "Image/Codecs/CodecSupport.hpp"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const orb::codec::ByteView bytes(data, size);
    const orb::Image image = ORB_FUZZ_READER(bytes);
    // Touch every pixel so uninitialised or out-of-range memory shows up.
    volatile std::uint32_t sum = 0;
    for (const orb::Color& c : image) {
        sum = sum + c.asUint();
    }
    return 0;
}
