// TGA: colour-mapped (types 1 and 9), true-colour (2 and 10) and greyscale (3 and 11) images, raw
// or run-length encoded, in any of the four row and column orders; written as raw 32-bit top-down.

#include "Image/Codecs/TgaPixels.hpp"

#include <algorithm>
#include <memory>
#include <new>

namespace orb::codec {

namespace {

constexpr std::size_t HeaderSize = 18;

// Decodes run-length packets into `out` (pixelCount pixels of `pixelBytes` each) and returns
// the number of pixels decoded before the data ran out.
std::size_t DecodeRunLength(ByteView bytes, std::size_t offset, std::size_t pixelBytes, std::uint8_t* out,
                            std::size_t pixelCount) {
    std::size_t done = 0;
    std::size_t pos = offset;
    while (done < pixelCount && pos < bytes.size) {
        const std::uint8_t packet = bytes.data[pos++];
        const std::size_t count = std::min<std::size_t>((packet & 0x7F) + 1, pixelCount - done);
        if (packet & 0x80) {
            if (bytes.size - pos < pixelBytes) {
                break;
            }
            const std::uint8_t* value = bytes.data + pos;
            pos += pixelBytes;
            for (std::size_t i = 0; i < count; ++i) {
                std::memcpy(out + (done + i) * pixelBytes, value, pixelBytes);
            }
            done += count;
        } else {
            const std::size_t whole = std::min(count, (bytes.size - pos) / pixelBytes);
            std::memcpy(out + done * pixelBytes, bytes.data + pos, whole * pixelBytes);
            pos += whole * pixelBytes;
            done += whole;
            if (whole < count) {
                break;
            }
        }
    }
    return done;
}

} // namespace

Image DecodeTGA(ByteView bytes) {
    std::uint8_t header[HeaderSize];
    CopyHeader(bytes, header);

    const std::size_t idLength = header[0];
    const std::uint8_t colourMapType = header[1];
    const std::uint8_t imageType = header[2];
    const std::size_t colourMapFirst = ReadU16(header + 3);
    const std::size_t colourMapLength = ReadU16(header + 5);
    const std::uint32_t colourMapEntryBits = header[7];
    const std::uint32_t width = ReadU16(header + 12);
    const std::uint32_t height = ReadU16(header + 14);
    const std::uint32_t bitsPerPixel = header[16];
    const std::uint8_t descriptor = header[17];
    const bool topDown = (descriptor & 0x20) != 0;
    const bool rightToLeft = (descriptor & 0x10) != 0;

    const tga::Kind kind = tga::KindOf(imageType);
    const bool runLength = imageType >= 9;
    if (!tga::IsReadable(kind, bitsPerPixel, colourMapType, colourMapEntryBits)) {
        return {};
    }

    Image image;
    if (!AllocateImage(image, width, height)) {
        return {};
    }

    // The colour map follows the image ID; a true-colour or grey file may still carry one, which
    // is skipped.
    std::size_t offset = HeaderSize + idLength;
    tga::PixelFormat format(kind, bitsPerPixel, descriptor);
    if (colourMapType == 1) {
        const std::size_t entryBytes = (colourMapEntryBits + 7) / 8;
        if (kind == tga::Kind::ColourMapped) {
            format.readColourMap(bytes, offset, colourMapFirst, colourMapLength, colourMapEntryBits);
        }
        offset += colourMapLength * entryBytes;
    }

    const std::size_t pixelBytes = (bitsPerPixel + 7) / 8;
    const std::size_t pixelCount = static_cast<std::size_t>(width) * height;

    // Pixel data in file order; the part the file does not hold stays 0.
    const std::uint8_t* fileData = nullptr;
    std::unique_ptr<std::uint8_t[]> unpacked; // only the decoded part is read
    std::size_t suppliedPixels = 0;
    if (!runLength) {
        suppliedPixels = std::min(pixelCount, bytes.available(offset) / pixelBytes);
        fileData = bytes.data + (suppliedPixels ? offset : 0);
    } else {
        // A packet of 1 + pixelBytes bytes gives at most 128 pixels: the buffer holds what the
        // file can give, however large the declared picture. Packets run on across row ends.
        const std::size_t packets = (bytes.available(offset) + pixelBytes) / (1 + pixelBytes);
        const std::size_t decodable = std::min(pixelCount, packets * 128);
        unpacked.reset(new (std::nothrow) std::uint8_t[decodable * pixelBytes]);
        if (!unpacked) {
            return {};
        }
        suppliedPixels = DecodeRunLength(bytes, offset, pixelBytes, unpacked.get(), decodable);
        fileData = unpacked.get();
    }
    // Pixels past the supplied ones stay 0.

    const bool trueColour = kind == tga::Kind::TrueColour;
    for (std::uint32_t i = 0; i < height; ++i) {
        const std::size_t first = static_cast<std::size_t>(i) * width;
        if (first >= suppliedPixels) {
            break;
        }
        const std::uint32_t n = static_cast<std::uint32_t>(std::min<std::size_t>(width, suppliedPixels - first));
        const std::uint8_t* src = fileData + first * pixelBytes;
        Color* dst = image[topDown ? i : height - 1 - i];
        if (trueColour && bitsPerPixel == 24) {
            for (std::uint32_t x = 0; x < n; ++x, src += 3) {
                dst[x] = Color(src[2], src[1], src[0], 255);
            }
        } else if (trueColour && bitsPerPixel == 32) {
            // Blue-green-red-alpha words: red and blue exchanged in one pass.
            auto* words = reinterpret_cast<std::uint32_t*>(dst);
            for (std::uint32_t x = 0; x < n; ++x) {
                std::uint32_t v;
                std::memcpy(&v, src + 4 * static_cast<std::size_t>(x), 4);
                words[x] = (v & 0xFF00FF00u) | ((v >> 16) & 0xFFu) | ((v & 0xFFu) << 16);
            }
        } else {
            format.decodeRow(src, n, dst);
        }
        if (rightToLeft) {
            // The file's first pixel of a row is the rightmost; a row cut short keeps its right part.
            std::reverse(dst, dst + width);
        }
    }
    return image;
}

Bytes EncodeTGA(const Image& image) {
    const std::uint32_t w = image.width();
    const std::uint32_t h = image.height();
    if (w > 0xFFFF || h > 0xFFFF) {
        return {}; // the header holds 16-bit sides
    }
    Bytes out(HeaderSize + image.memorySize(), 0);
    std::uint8_t* p = out.data();
    p[2] = 2;
    PutU16(p + 12, w);
    PutU16(p + 14, h);
    p[16] = 32;
    p[17] = 0x20;
    const Color* src = image.data();
    std::uint8_t* dst = p + HeaderSize;
    for (std::size_t i = 0, n = image.pixelCount(); i < n; ++i, dst += 4) {
        dst[0] = src[i].b;
        dst[1] = src[i].g;
        dst[2] = src[i].r;
        dst[3] = src[i].a;
    }
    return out;
}

} // namespace orb::codec
