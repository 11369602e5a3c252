#pragma once

// The BMP reader's view of a file: what the headers say about the pixel data and where it starts.

#include "Image/Codecs/CodecSupport.hpp"

namespace orb::codec::bmp {

enum class Encoding { Plain, Rle8, Rle4, BitFields };

// One colour channel of a bit-field pixel: where its bits sit and how many there are (0: absent).
struct Channel {
    std::uint32_t shift = 0;
    std::uint32_t bits = 0;
};

struct Layout {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool bottomUp = true;
    std::uint32_t bitsPerPixel = 0;
    Encoding encoding = Encoding::Plain;
    Channel red, green, blue, alpha; // BitFields only; alpha.bits 0 means opaque
    Color palette[256]; // entries the file does not give are opaque black
    std::uint64_t dataStart = 0;
};

// Reads the file and information headers; false for a file the reader refuses.
bool ReadLayout(ByteView bytes, Layout& layout);

// Bytes of one stored row of `bitsPerPixel` pixels, padded to four bytes.
std::size_t StoredRowBytes(std::uint32_t width, std::uint32_t bitsPerPixel);

// Turns a contiguous mask into a channel; false for a mask with a gap in it.
bool MaskToChannel(std::uint32_t mask, Channel& channel);

// Decodes the first `count` pixels of a stored row of 16- or 32-bit bit-field pixels.
void DecodeBitFieldRow(const Layout& layout, const std::uint8_t* src, std::uint32_t count, Color* dst);

// Decodes run-length data (RLE8 or RLE4) into `image`, already sized and transparent: pixels the
// data skips or never reaches stay transparent.
void DecodeRunLength(ByteView bytes, const Layout& layout, Image& image);

} // namespace orb::codec::bmp
