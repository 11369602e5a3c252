// BMP bit-field pixels: 16- or 32-bit words whose colour channels sit under contiguous masks. A
// channel of fewer than 8 bits is widened by repeating its bits from the top (5 bits abcde give
// abcdeabc), one of more than 8 keeps its top 8.

#include "Image/Codecs/BmpFormat.hpp"

namespace orb::codec::bmp {

namespace {

std::uint8_t Widen(std::uint32_t word, Channel channel, std::uint8_t absent) {
    if (channel.bits == 0) {
        return absent;
    }
    const auto value = static_cast<std::uint32_t>((word >> channel.shift) & ((std::uint64_t{1} << channel.bits) - 1u));
    if (channel.bits >= 8) {
        return static_cast<std::uint8_t>(value >> (channel.bits - 8));
    }
    std::uint32_t out = 0;
    for (int at = 8 - static_cast<int>(channel.bits); at > -static_cast<int>(channel.bits);
         at -= static_cast<int>(channel.bits)) {
        out |= at >= 0 ? value << at : value >> -at;
    }
    return static_cast<std::uint8_t>(out);
}

} // namespace

void DecodeBitFieldRow(const Layout& layout, const std::uint8_t* src, std::uint32_t count, Color* dst) {
    const std::size_t step = layout.bitsPerPixel / 8;
    for (std::uint32_t x = 0; x < count; ++x, src += step) {
        const std::uint32_t word = step == 2 ? ReadU16(src) : ReadU32(src);
        dst[x] = Color(Widen(word, layout.red, 0), Widen(word, layout.green, 0), Widen(word, layout.blue, 0),
                       Widen(word, layout.alpha, 255));
    }
}

} // namespace orb::codec::bmp
