// BMP: every header in use (see BmpHeaders.cpp); 1, 2, 4, 8, 16, 24 and 32 bits per pixel, plain,
// run-length (RLE8, RLE4) or under bit-field masks; written as 24-bit bottom-up with the 40-byte
// information header.

#include "Image/Codecs/BmpFormat.hpp"

#include <algorithm>
#include <cstdlib>

namespace orb::codec {

namespace {

// Reads BMP bytes into an Image and writes an Image back as BMP bytes. Decoding begins with
// ReadLayout, which checks the headers and settles size, palette, channel masks and data start, so
// the pixel loops rely on its limits. The image is then allocated fully transparent. Run-length
// data goes whole to DecodeRunLength, while other data is unpacked row by row. A file that ends
// early gives a partly filled image, not a failure.
constexpr std::size_t HeaderSize = 54;

// Palette indices of fewer than 8 bits, the leftmost pixel in the high bits of a byte.
void DecodeIndexRow(const bmp::Layout& layout, const std::uint8_t* src, std::uint32_t count, Color* dst) {
    // Needs 1, 2 or 4 bits, so that an index never straddles two bytes. With 4 bits, pixel 3
    // starts at bit 12: byte 1, shift 8 - 4 - 4 = 0, the low half.
    const std::uint32_t bits = layout.bitsPerPixel;
    const std::uint32_t mask = (1u << bits) - 1u;
    for (std::uint32_t x = 0; x < count; ++x) {
        const std::uint32_t bit = x * bits;
        dst[x] = layout.palette[(src[bit / 8] >> (8 - bits - bit % 8)) & mask];
    }
}

} // namespace

Image DecodeBMP(ByteView bytes) {
    bmp::Layout layout;
    if (!bmp::ReadLayout(bytes, layout)) {
        return {};
    }

    Image image;
    if (!AllocateImage(image, layout.width, layout.height)) {
        return {};
    }
    const std::uint32_t w = image.width();
    const std::uint32_t h = image.height();
    const std::uint32_t bitsPerPixel = layout.bitsPerPixel;
    const bool bottomUp = layout.bottomUp;
    // Must come before the row arithmetic: run-length rows have no fixed stored size.
    if (layout.encoding == bmp::Encoding::Rle8 || layout.encoding == bmp::Encoding::Rle4) {
        bmp::DecodeRunLength(bytes, layout, image);
        return image;
    }

    // Five 24-bit pixels take 15 bytes and are stored in 16.
    const std::size_t rowBytes = bmp::StoredRowBytes(w, bitsPerPixel);
    const std::size_t available = bytes.available(layout.dataStart);
    // When the file ends early the pixels it does not hold stay 0.
    const std::uint8_t* data = bytes.data + (available ? layout.dataStart : 0);
    const Color* palette = layout.palette;

    for (std::uint32_t i = 0; i < h; ++i) {
        const std::size_t rowStart = static_cast<std::size_t>(i) * rowBytes;
        if (rowStart >= available) {
            break;
        }
        // The last row held may be cut short, and only its whole pixels are decoded: 10 bytes of
        // 24-bit data give 3 pixels.
        const std::size_t rowAvailable = std::min(rowBytes, available - rowStart);
        const std::uint8_t* src = data + rowStart;
        Color* dst = image[bottomUp ? h - 1 - i : i];
        // Plain 16-bit files come this way too, since ReadLayout gives them 5-5-5 channels; hence
        // the switch below has no case for 16.
        if (layout.encoding == bmp::Encoding::BitFields) {
            const std::size_t n = std::min<std::size_t>(w, rowAvailable / (bitsPerPixel / 8));
            bmp::DecodeBitFieldRow(layout, src, static_cast<std::uint32_t>(n), dst);
            continue;
        }
        switch (bitsPerPixel) {
        case 1:
        case 2:
        case 4: {
            const std::size_t n = std::min<std::size_t>(w, rowAvailable * 8 / bitsPerPixel);
            DecodeIndexRow(layout, src, static_cast<std::uint32_t>(n), dst);
            break;
        }
        case 8: {
            const std::uint32_t n = static_cast<std::uint32_t>(std::min<std::size_t>(w, rowAvailable));
            for (std::uint32_t x = 0; x < n; ++x) {
                // Any byte is a valid index: the palette has 256 entries, preset to opaque black.
                dst[x] = palette[src[x]];
            }
            break;
        }
        case 24: {
            const std::uint32_t n = static_cast<std::uint32_t>(std::min<std::size_t>(w, rowAvailable / 3));
            for (std::uint32_t x = 0; x < n; ++x, src += 3) {
                dst[x] = Color(src[2], src[1], src[0], 255);
            }
            break;
        }
        // Only 32 bits gets here, as ReadLayout refuses other depths.
        default: {
            // Plain 32-bit pixels: the fourth byte is not alpha.
            const std::uint32_t n = static_cast<std::uint32_t>(std::min<std::size_t>(w, rowAvailable / 4));
            for (std::uint32_t x = 0; x < n; ++x, src += 4) {
                dst[x] = Color(src[2], src[1], src[0], 255);
            }
            break;
        }
        }
    }
    return image;
}

// Alpha is not stored, so a picture read back is opaque.
Bytes EncodeBMP(const Image& image) {
    const std::uint32_t w = image.width();
    const std::uint32_t h = image.height();
    const std::size_t rowBytes = bmp::StoredRowBytes(w, 24);
    const std::size_t dataSize = rowBytes * h;

    // The zero fill supplies the row padding and the header fields not set below, among them
    // compression 0 (plain).
    Bytes out(HeaderSize + dataSize, 0);
    std::uint8_t* p = out.data();
    p[0] = 'B';
    p[1] = 'M';
    PutU32(p + 2, static_cast<std::uint32_t>(HeaderSize + dataSize));
    PutU32(p + 10, HeaderSize);
    PutU32(p + 14, 40);
    PutU32(p + 18, w);
    // A positive height declares the bottom row first, which the loop below must match.
    PutU32(p + 22, h);
    PutU16(p + 26, 1);
    PutU16(p + 28, 24);
    PutU32(p + 34, static_cast<std::uint32_t>(dataSize));

    std::uint8_t* row = p + HeaderSize;
    // The test precedes the decrement, so a height of 3 visits rows 2, 1, 0 and a height of 0
    // visits none.
    for (std::uint32_t y = h; y-- > 0; row += rowBytes) {
        const Color* src = image[y];
        for (std::uint32_t x = 0; x < w; ++x) {
            row[x * 3 + 0] = src[x].b;
            row[x * 3 + 1] = src[x].g;
            row[x * 3 + 2] = src[x].r;
        }
    }
    return out;
}

} // namespace orb::codec
