// BMP: 8, 24 and 32 bits per pixel with the 40-byte information header, no compression;
// written as 24-bit bottom-up.

#include "Image/Codecs/CodecSupport.hpp"

#include <algorithm>
#include <cstdlib>

namespace orb::codec {

namespace {

constexpr std::size_t HeaderSize = 54;
constexpr std::int64_t MaxSide = 8192;

std::size_t RowBytes(std::uint32_t width, std::uint32_t bitsPerPixel) {
    switch (bitsPerPixel) {
    case 8: return (static_cast<std::size_t>(width) + 3) & ~static_cast<std::size_t>(3);
    case 24: return static_cast<std::size_t>(width) * 3 + width % 4;
    default: return static_cast<std::size_t>(width) * 4;
    }
}

} // namespace

Image DecodeBMP(ByteView bytes) {
    std::uint8_t header[HeaderSize];
    CopyHeader(bytes, header);

    const std::uint32_t pixelOffset = ReadU32(header + 10);
    const std::uint32_t infoSize = ReadU32(header + 14);
    const std::int64_t width = static_cast<std::int32_t>(ReadU32(header + 18));
    const std::int64_t storedHeight = static_cast<std::int32_t>(ReadU32(header + 22));
    const std::uint32_t bitsPerPixel = ReadU16(header + 28);
    const std::uint32_t compression = ReadU32(header + 30);
    const std::uint32_t coloursUsed = ReadU32(header + 46);

    if (infoSize != 40 || compression != 0) {
        return {};
    }
    const bool bottomUp = storedHeight > 0;
    const std::int64_t height = storedHeight < 0 ? -storedHeight : storedHeight;
    if (width < 1 || width > MaxSide || height < 1 || height > MaxSide) {
        return {};
    }
    if (bitsPerPixel != 8 && bitsPerPixel != 24 && bitsPerPixel != 32) {
        return {};
    }

    Image image;
    if (!AllocateImage(image, static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height))) {
        return {};
    }
    const std::uint32_t w = image.width();
    const std::uint32_t h = image.height();

    // The palette follows the information header; the pixel data starts at the stored offset
    // (or right after the palette when the offset points inside the headers).
    Color palette[256];
    std::size_t paletteEntries = 0;
    std::uint64_t dataStart = HeaderSize;
    if (bitsPerPixel == 8) {
        paletteEntries = coloursUsed == 0 || coloursUsed > 256 ? 256 : coloursUsed;
        for (std::size_t i = 0; i < 256; ++i) {
            palette[i] = Color(0, 0, 0, 255);
        }
        const std::size_t paletteBytes = std::min(paletteEntries * 4, bytes.available(HeaderSize));
        for (std::size_t i = 0; i < paletteBytes / 4; ++i) {
            const std::uint8_t* entry = bytes.data + HeaderSize + i * 4;
            palette[i] = Color(entry[2], entry[1], entry[0], 255);
        }
        dataStart = HeaderSize + paletteEntries * 4;
    }
    if (pixelOffset >= dataStart) {
        dataStart = pixelOffset;
    }

    const std::size_t rowBytes = RowBytes(w, bitsPerPixel);
    const std::size_t available = bytes.available(dataStart);
    // When the file ends early the pixels it does not hold stay 0.
    const std::uint8_t* data = bytes.data + (available ? dataStart : 0);

    for (std::uint32_t i = 0; i < h; ++i) {
        const std::size_t rowStart = static_cast<std::size_t>(i) * rowBytes;
        if (rowStart >= available) {
            break;
        }
        const std::size_t rowAvailable = std::min(rowBytes, available - rowStart);
        const std::uint8_t* src = data + rowStart;
        Color* dst = image[bottomUp ? h - 1 - i : i];
        switch (bitsPerPixel) {
        case 8: {
            const std::uint32_t n = static_cast<std::uint32_t>(std::min<std::size_t>(w, rowAvailable));
            for (std::uint32_t x = 0; x < n; ++x) {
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
        default: {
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

Bytes EncodeBMP(const Image& image) {
    const std::uint32_t w = image.width();
    const std::uint32_t h = image.height();
    const std::size_t rowBytes = RowBytes(w, 24);
    const std::size_t dataSize = rowBytes * h;

    Bytes out(HeaderSize + dataSize, 0);
    std::uint8_t* p = out.data();
    p[0] = 'B';
    p[1] = 'M';
    PutU32(p + 2, static_cast<std::uint32_t>(HeaderSize + dataSize));
    PutU32(p + 10, HeaderSize);
    PutU32(p + 14, 40);
    PutU32(p + 18, w);
    PutU32(p + 22, h);
    PutU16(p + 26, 1);
    PutU16(p + 28, 24);
    PutU32(p + 34, static_cast<std::uint32_t>(dataSize));

    std::uint8_t* row = p + HeaderSize;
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
