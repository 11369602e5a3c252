// Pictures damaged where their format notices: the reader gives no picture rather than one made
// of nothing but the blank it started from.

#include <gtest/gtest.h>

#include "Image/Codecs/CodecSupport.hpp"

namespace {

orb::Image Sample() {
    orb::Image image(6, 5, orb::Color(250, 240, 10));
    for (std::uint32_t x = 0; x < 6; ++x) {
        image[x % 5][x] = orb::Color(0, 0, 255);
    }
    return image;
}

// The offset of the byte that gives the first image's LZW code size.
std::size_t CodeSizeOffset(const orb::codec::Bytes& gif) {
    std::size_t at = 13 + ((gif[10] & 0x80) ? (3u << ((gif[10] & 7) + 1)) : 0);
    while (at < gif.size() && gif[at] == 0x21) { // extensions: introducer, label, sub-blocks
        at += 2;
        while (at < gif.size() && gif[at] != 0) {
            at += gif[at] + 1u;
        }
        ++at;
    }
    EXPECT_EQ(gif.at(at), 0x2C);
    const std::size_t local = (gif.at(at + 9) & 0x80) ? (3u << ((gif[at + 9] & 7) + 1)) : 0;
    return at + 10 + local;
}

TEST(DamagedPicture, AGifWhoseFirstImageDecodesNoRowIsNoPicture) {
    const orb::codec::Bytes good = orb::codec::EncodeGIF(Sample());
    ASSERT_FALSE(good.empty());
    ASSERT_EQ(orb::codec::DecodeGIF(good), Sample());

    const std::size_t codeSize = CodeSizeOffset(good);
    for (const std::uint8_t bits : {std::uint8_t{10}, std::uint8_t{11}, std::uint8_t{0}}) {
        SCOPED_TRACE(int{bits});
        orb::codec::Bytes damaged = good;
        damaged[codeSize] = bits;
        EXPECT_TRUE(orb::codec::DecodeGIF(damaged).isEmpty());
    }
}

} // namespace
