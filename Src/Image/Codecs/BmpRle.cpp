// BMP run-length data (RLE8 and RLE4): runs of one index (RLE4: two alternating indices), literal
// stretches padded to a 16-bit boundary, and escapes for end of line, end of picture and a jump
// ahead. Pixels past the right edge are dropped.

#include "Image/Codecs/BmpFormat.hpp"

namespace orb::codec::bmp {

namespace {

constexpr std::uint8_t EscapeEndOfLine = 0;
constexpr std::uint8_t EscapeEndOfPicture = 1;
constexpr std::uint8_t EscapeDelta = 2;

} // namespace

void DecodeRunLength(ByteView bytes, const Layout& layout, Image& image) {
    const bool rle4 = layout.encoding == Encoding::Rle4;
    const std::uint32_t w = layout.width;
    const std::uint32_t h = layout.height;
    const std::uint8_t* data = bytes.data;
    std::size_t pos = layout.dataStart;
    std::uint32_t x = 0;
    std::uint32_t y = 0; // stored row: the bottom one first in a bottom-up file

    auto put = [&](std::uint8_t index) {
        if (x < w) {
            image[layout.bottomUp ? h - 1 - y : y][x] = layout.palette[index];
        }
        ++x;
    };
    // The n-th index of a run or literal: RLE4 packs two per byte, high half first.
    auto indexAt = [rle4](std::uint8_t byte, std::uint32_t n) -> std::uint8_t {
        if (!rle4) {
            return byte;
        }
        return n % 2 == 0 ? byte >> 4 : byte & 0x0F;
    };

    while (y < h && pos < bytes.size && bytes.size - pos >= 2) {
        const std::uint8_t count = data[pos];
        const std::uint8_t value = data[pos + 1];
        pos += 2;
        if (count > 0) {
            for (std::uint32_t i = 0; i < count && x < w; ++i) {
                put(indexAt(value, i));
            }
            continue;
        }
        if (value == EscapeEndOfLine) {
            x = 0;
            ++y;
        } else if (value == EscapeEndOfPicture) {
            break;
        } else if (value == EscapeDelta) {
            if (bytes.size - pos < 2) {
                break;
            }
            x += data[pos];
            y += data[pos + 1];
            pos += 2;
        } else {
            const std::size_t literalBytes = rle4 ? (value + 1u) / 2u : value;
            const std::size_t padded = (literalBytes + 1) & ~std::size_t{1};
            for (std::uint32_t i = 0; i < value; ++i) {
                const std::size_t at = pos + (rle4 ? i / 2 : i);
                if (at >= bytes.size) {
                    return;
                }
                put(indexAt(data[at], i));
            }
            pos += padded;
        }
    }
}

} // namespace orb::codec::bmp
