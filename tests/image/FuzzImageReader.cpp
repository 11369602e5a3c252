// libFuzzer target for one image reader, chosen at build time by ORB_FUZZ_READER.
//
// A header of a few bytes may declare a picture of up to 8192 × 8192 pixels; the reader has to
// answer it without a pass over memory the file never fills. The harness keeps its own work
// bounded the same way: small pictures are read in full, large ones by a sample of rows.

#include "Image/Codecs/CodecSupport.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

constexpr std::size_t FullReadPixels = std::size_t{1} << 20;
constexpr std::uint32_t SampledRows = 64;
constexpr std::uint32_t SampledRowPixels = 1u << 16;

// The row's pixels, or of a very wide row its first SampledRowPixels and its last one.
std::uint32_t SumRow(const orb::Image& image, std::uint32_t y, bool whole) {
    const std::uint32_t w = image.width();
    const std::uint32_t n = whole || w <= SampledRowPixels ? w : SampledRowPixels;
    std::uint32_t sum = image[y][w - 1].asUint();
    const orb::Color* row = image[y];
    for (std::uint32_t x = 0; x < n; ++x) {
        sum += row[x].asUint();
    }
    return sum;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const orb::codec::ByteView bytes(data, size);
    const orb::Image image = ORB_FUZZ_READER(bytes);
    if (image.isEmpty()) {
        if (image.width() != 0 || image.height() != 0) {
            std::abort(); // an empty image has no sides
        }
        return 0;
    }
    if (image.pixelCount() != static_cast<std::size_t>(image.width()) * image.height() ||
        image.pixelCount() > orb::codec::MaxDecodedPixels) {
        std::abort();
    }
    // Touch the pixels so that memory the image does not own shows up under the sanitizers.
    volatile std::uint32_t sum = 0;
    const std::uint32_t h = image.height();
    if (image.pixelCount() <= FullReadPixels) {
        for (std::uint32_t y = 0; y < h; ++y) {
            sum = sum + SumRow(image, y, true);
        }
    } else {
        const std::uint32_t step = h / SampledRows + 1;
        for (std::uint32_t y = 0; y < h; y += step) {
            sum = sum + SumRow(image, y, false);
        }
        sum = sum + SumRow(image, h - 1, false);
    }
    return 0;
}
