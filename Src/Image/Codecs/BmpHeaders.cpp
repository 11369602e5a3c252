// BMP headers: the core header of 12 bytes and its OS/2 2.x successor of 16 or 64, the information
// header of 40 bytes and its longer forms of 52, 56, 108 and 124 (colour masks, colour space), the
// bit-field masks that may follow a 40-byte header, and the palette.

#include "Image/Codecs/BmpFormat.hpp"

#include <algorithm>

namespace orb::codec::bmp {

namespace {

constexpr std::size_t FileHeaderSize = 14;
constexpr std::int64_t MaxSide = 8192;

// The compression field's values this reader knows.
constexpr std::uint32_t CompressionRgb = 0;
constexpr std::uint32_t CompressionRle8 = 1;
constexpr std::uint32_t CompressionRle4 = 2;
constexpr std::uint32_t CompressionBitFields = 3; // Huffman 1D in an OS/2 header: refused
constexpr std::uint32_t CompressionAlphaBitFields = 6;

bool IsPlainDepth(std::uint32_t bits) {
    return bits == 1 || bits == 2 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

} // namespace

std::size_t StoredRowBytes(std::uint32_t width, std::uint32_t bitsPerPixel) {
    return (static_cast<std::size_t>(width) * bitsPerPixel + 31) / 32 * 4;
}

bool MaskToChannel(std::uint32_t mask, Channel& channel) {
    channel = {};
    if (mask == 0) {
        return true;
    }
    while ((mask & 1u) == 0) {
        mask >>= 1;
        ++channel.shift;
    }
    while (mask & 1u) {
        mask >>= 1;
        ++channel.bits;
    }
    return mask == 0;
}

bool ReadLayout(ByteView bytes, Layout& layout) {
    // The file header, the longest information header and the masks after a 40-byte one; bytes
    // past the end of the file read as 0.
    std::uint8_t header[FileHeaderSize + 124];
    CopyHeader(bytes, header);
    const std::uint8_t* info = header + FileHeaderSize;

    const std::uint32_t pixelOffset = ReadU32(header + 10);
    const std::uint32_t infoSize = ReadU32(info);

    std::int64_t width = 0;
    std::int64_t storedHeight = 0;
    std::uint32_t compression = CompressionRgb;
    std::uint32_t coloursUsed = 0;
    std::size_t entrySize = 4;
    bool os2 = false;
    switch (infoSize) {
    case 12:
        width = ReadU16(info + 4);
        storedHeight = ReadU16(info + 6);
        layout.bitsPerPixel = ReadU16(info + 10);
        entrySize = 3;
        break;
    case 16:
    case 64: os2 = true; [[fallthrough]];
    case 40:
    case 52:
    case 56:
    case 108:
    case 124:
        width = static_cast<std::int32_t>(ReadU32(info + 4));
        storedHeight = static_cast<std::int32_t>(ReadU32(info + 8));
        layout.bitsPerPixel = ReadU16(info + 14);
        if (infoSize > 16) {
            compression = ReadU32(info + 16);
            coloursUsed = ReadU32(info + 32);
        }
        break;
    default: return false;
    }
    // A header the file does not hold whole is refused; the 40-byte one has always been read as far
    // as the file goes.
    if (infoSize != 40 && bytes.size < FileHeaderSize + infoSize) {
        return false;
    }

    std::size_t maskCount = 0; // masks stored after a 40-byte header
    switch (compression) {
    case CompressionRgb:
        if (!IsPlainDepth(layout.bitsPerPixel)) {
            return false;
        }
        layout.encoding = Encoding::Plain;
        break;
    case CompressionRle8:
    case CompressionRle4:
        if (layout.bitsPerPixel != (compression == CompressionRle8 ? 8u : 4u)) {
            return false;
        }
        layout.encoding = compression == CompressionRle8 ? Encoding::Rle8 : Encoding::Rle4;
        break;
    case CompressionBitFields:
    case CompressionAlphaBitFields:
        if (os2 || (layout.bitsPerPixel != 16 && layout.bitsPerPixel != 32)) {
            return false;
        }
        layout.encoding = Encoding::BitFields;
        if (infoSize == 40) {
            maskCount = compression == CompressionAlphaBitFields ? 4 : 3;
        }
        break;
    default: return false; // embedded JPEG or PNG, CMYK, OS/2 Huffman and run-length 24
    }

    const bool bottomUp = storedHeight > 0;
    const std::int64_t height = storedHeight < 0 ? -storedHeight : storedHeight;
    if (width < 1 || width > MaxSide || height < 1 || height > MaxSide) {
        return false;
    }
    layout.width = static_cast<std::uint32_t>(width);
    layout.height = static_cast<std::uint32_t>(height);
    layout.bottomUp = bottomUp;

    const std::size_t infoEnd = FileHeaderSize + infoSize;
    if (layout.encoding == Encoding::BitFields) {
        std::uint32_t masks[4] = {};
        const std::uint8_t* stored = info + 40;
        if (maskCount) {
            if (bytes.size < infoEnd + maskCount * 4) {
                return false;
            }
            stored = bytes.data + infoEnd;
        }
        for (std::size_t i = 0; i < (maskCount ? maskCount : 4); ++i) {
            masks[i] = ReadU32(stored + 4 * i);
        }
        // The alpha mask counts where the header has one: the 56-byte and longer headers, and the
        // fourth mask after a 40-byte header with alpha bit fields.
        const bool alphaMask = maskCount == 4 || (maskCount == 0 && infoSize >= 56);
        if (!MaskToChannel(masks[0], layout.red) || !MaskToChannel(masks[1], layout.green) ||
            !MaskToChannel(masks[2], layout.blue) || !MaskToChannel(alphaMask ? masks[3] : 0, layout.alpha)) {
            return false;
        }
    } else if (layout.bitsPerPixel == 16) {
        // Plain 16-bit pixels are 5-5-5 with the top bit unused.
        layout.encoding = Encoding::BitFields;
        layout.red = {10, 5};
        layout.green = {5, 5};
        layout.blue = {0, 5};
        layout.alpha = {};
    }

    // The palette follows the headers (and masks); the pixel data starts at the stored offset, or
    // right after the palette when the offset points inside the headers or the palette.
    for (Color& entry : layout.palette) {
        entry = Color(0, 0, 0, 255);
    }
    const std::size_t paletteStart = infoEnd + maskCount * 4;
    std::size_t paletteEntries = 0;
    if (layout.bitsPerPixel <= 8) {
        const std::size_t capacity = std::size_t{1} << layout.bitsPerPixel;
        paletteEntries = coloursUsed == 0 || coloursUsed > capacity ? capacity : coloursUsed;
        const std::size_t held = std::min(paletteEntries, bytes.available(paletteStart) / entrySize);
        for (std::size_t i = 0; i < held; ++i) {
            const std::uint8_t* entry = bytes.data + paletteStart + i * entrySize;
            layout.palette[i] = Color(entry[2], entry[1], entry[0], 255);
        }
    }
    layout.dataStart = paletteStart + paletteEntries * entrySize;
    if (pixelOffset >= layout.dataStart) {
        layout.dataStart = pixelOffset;
    }
    return true;
}

} // namespace orb::codec::bmp
