// DDS: uncompressed 24/32-bit and block-compressed DXT1, DXT3, DXT5 (first image only);
// written as uncompressed 32-bit RGBA.

#include "Image/Codecs/CodecSupport.hpp"
#include "Orbel/Log.hpp"

#include <algorithm>
#include <span>
#include <utility>

namespace orb::codec {

namespace {

// Reads DDS bytes into an Image and writes an Image as uncompressed 32-bit DDS. Decoding takes all
// it needs from a fixed 128-byte header, then the four-character code chooses the route.
// Compressed data goes through DecodeBlocks, where the alpha and colour helpers fill one shared 4
// × 4 block that is then copied into place. Uncompressed data is converted row by row at 24 bits,
// or copied in bulk at 32. The image starts zeroed, so data that ends early leaves the rest
// transparent.
constexpr std::size_t HeaderSize = 128;

// Puts the first letter in the lowest byte, as ReadU32 does with the stored code, so DXT1 becomes
// 0x31545844. It has to be constexpr to serve in case labels. The inner cast to an unsigned byte
// keeps a negative char from spreading its sign over the higher bytes.
constexpr std::uint32_t FourCC(char a, char b, char c, char d) {
    return static_cast<std::uint32_t>(static_cast<std::uint8_t>(a)) |
        (static_cast<std::uint32_t>(static_cast<std::uint8_t>(b)) << 8) |
        (static_cast<std::uint32_t>(static_cast<std::uint8_t>(c)) << 16) |
        (static_cast<std::uint32_t>(static_cast<std::uint8_t>(d)) << 24);
}

// Channels are int because the weighted sums in DecodeColourBlock exceed a byte: up to 2 × 252 +
// 252 + 1 = 757.
struct Rgb {
    int r, g, b;
};

// 5-6-5 colours expand by shifting only.
Rgb Expand565(std::uint32_t c) {
    // The low bits are not filled in, so 0xFFFF gives 248, 252, 248 and not full white.
    return {static_cast<int>((c >> 11) * 8), static_cast<int>(((c >> 5) % 64) * 4), static_cast<int>((c % 32) * 8)};
}

// Writes the colour part of a block (8 bytes) into block[16] (r, g, b only).
void DecodeColourBlock(const std::uint8_t* p, Color* block) {
    const std::uint32_t c0 = ReadU16(p);
    const std::uint32_t c1 = ReadU16(p + 2);
    Rgb col[4];
    col[0] = Expand565(c0);
    col[1] = Expand565(c1);
    // The order of the raw 16-bit end colours selects the table. When the first is larger, the two
    // extra entries lie at one and two thirds between them: reds of 248 and 0 give 165 and 83.
    if (c0 > c1) {
        col[2] = {(2 * col[0].r + col[1].r + 1) / 3, (2 * col[0].g + col[1].g + 1) / 3,
                  (2 * col[0].b + col[1].b + 1) / 3};
        col[3] = {(col[0].r + 2 * col[1].r + 1) / 3, (col[0].g + 2 * col[1].g + 1) / 3,
                  (col[0].b + 2 * col[1].b + 1) / 3};
    } else {
        col[2] = {(col[0].r + col[1].r + 1) / 2, (col[0].g + col[1].g + 1) / 2, (col[0].b + col[1].b + 1) / 2};
        col[3] = {0, 0, 0};
    }
    for (int y = 0; y < 4; ++y) {
        const std::uint8_t indices = p[4 + y];
        for (int x = 0; x < 4; ++x) {
            // Each index byte holds one row, leftmost pixel in the lowest two bits: 0xE4 gives
            // entries 0, 1, 2, 3 from left to right. Alpha is left alone, so it must come from the
            // caller.
            const Rgb& c = col[(indices >> (2 * x)) & 3];
            Color& out = block[y * 4 + x];
            out.r = static_cast<std::uint8_t>(c.r);
            out.g = static_cast<std::uint8_t>(c.g);
            out.b = static_cast<std::uint8_t>(c.b);
        }
    }
}

// Each row is a 16-bit word with four bits per pixel, leftmost lowest. Multiplying by 17 spreads 0
// to 15 exactly over 0 to 255, so 8 becomes 136.
void DecodeExplicitAlpha(const std::uint8_t* p, Color* block) {
    for (int y = 0; y < 4; ++y) {
        const std::uint32_t word = ReadU16(p + 2 * y);
        for (int x = 0; x < 4; ++x) {
            block[y * 4 + x].a = static_cast<std::uint8_t>(((word >> (4 * x)) & 0xF) * 17);
        }
    }
}

void DecodeInterpolatedAlpha(const std::uint8_t* p, Color* block) {
    const int a0 = p[0];
    const int a1 = p[1];
    int values[8];
    values[0] = a0;
    values[1] = a1;
    // The order of the two end values selects the table. When the first is larger, six blends lie
    // between them: 255 and 0 give 218 for entry 2 and 36 for entry 7. Otherwise, equal values
    // included, there are four blends plus fixed 0 and 255: 0 and 100 give 20 for entry 2.
    if (a0 > a1) {
        for (int i = 2; i < 8; ++i) {
            values[i] = ((8 - i) * a0 + (i - 1) * a1) / 7;
        }
    } else {
        for (int i = 2; i < 6; ++i) {
            values[i] = ((6 - i) * a0 + (i - 1) * a1) / 5;
        }
        values[6] = 0;
        values[7] = 255;
    }
    // The sixteen 3-bit indices cross byte borders (pixel 2 uses bits 6 to 8), so all 48 bits are
    // gathered into one word first.
    std::uint64_t bits = 0;
    for (int i = 0; i < 6; ++i) {
        bits |= static_cast<std::uint64_t>(p[2 + i]) << (8 * i);
    }
    for (int i = 0; i < 16; ++i) {
        block[i].a = static_cast<std::uint8_t>(values[(bits >> (3 * i)) & 7]);
    }
}

// BC1 is 8 bytes of colour; BC2 and BC3 put 8 bytes of alpha in front of it.
enum class BlockKind { BC1, BC2, BC3 };

// Expects an image already sized and zeroed, and moves it into the result, so the caller must not
// use its own afterwards.
Image DecodeBlocks(ByteView bytes, Image& image, BlockKind kind) {
    const std::uint32_t w = image.width();
    const std::uint32_t h = image.height();
    const std::size_t blockBytes = kind == BlockKind::BC1 ? 8 : 16;
    // Rounded up, so a partial block at the edge counts: a width of 5 needs two blocks.
    const std::uint64_t blocksX = (static_cast<std::uint64_t>(w) + 3) / 4;
    const std::uint64_t blocksY = (static_cast<std::uint64_t>(h) + 3) / 4;
    const std::size_t available = bytes.available(HeaderSize);
    const std::uint8_t* data = bytes.data + (available ? HeaderSize : 0);
    // Blocks the file does not hold stay 0: the loop ends at the first missing one.
    Color block[16];
    std::size_t offset = 0;
    for (std::uint64_t by = 0; by < blocksY; ++by) {
        for (std::uint64_t bx = 0; bx < blocksX; ++bx, offset += blockBytes) {
            // The min keeps the unsigned subtraction from wrapping once offset passes the end.
            // With 20 bytes and 8-byte blocks, offset 16 leaves 4, and decoding stops.
            if (available - std::min(offset, available) < blockBytes) {
                return std::move(image);
            }
            const std::uint8_t* p = data + offset;
            switch (kind) {
            case BlockKind::BC1:
                for (Color& c : block) {
                    c.a = 255;
                }
                DecodeColourBlock(p, block);
                break;
            case BlockKind::BC2:
                DecodeExplicitAlpha(p, block);
                DecodeColourBlock(p + 8, block);
                break;
            case BlockKind::BC3:
                DecodeInterpolatedAlpha(p, block);
                DecodeColourBlock(p + 8, block);
                break;
            }
            const std::uint32_t x0 = static_cast<std::uint32_t>(bx * 4);
            const std::uint32_t y0 = static_cast<std::uint32_t>(by * 4);
            // Edge blocks are stored whole but copied only as far as the picture reaches, or the
            // copy would run past the row. At width 5 the second block starts at 4 and gives one
            // column.
            const std::uint32_t nx = std::min<std::uint32_t>(4, w - x0);
            const std::uint32_t ny = std::min<std::uint32_t>(4, h - y0);
            for (std::uint32_t y = 0; y < ny; ++y) {
                std::memcpy(image[y0 + y] + x0, block + y * 4, nx * sizeof(Color));
            }
        }
    }
    return std::move(image);
}

} // namespace

// Returns an empty image for cube maps, formats it does not read and sizes AllocateImage refuses.
// Header bytes the file lacks count as 0.
Image DecodeDDS(ByteView bytes) {
    std::uint8_t header[HeaderSize];
    CopyHeader(bytes, header);

    const std::uint32_t height = ReadU32(header + 12);
    const std::uint32_t width = ReadU32(header + 16);
    const std::uint32_t fourCC = ReadU32(header + 84);
    const std::uint32_t bitsPerPixel = ReadU32(header + 88);
    const std::uint32_t redMask = ReadU32(header + 92);
    const std::uint32_t blueMask = ReadU32(header + 100);
    const std::uint32_t caps2 = ReadU32(header + 112);

    if (caps2 & 0x200) {
        Log(LogLevel::Fail, L"ddsIO::orb::Image Load : CubeMap は読み込めません。");
        return {};
    }

    BlockKind kind = BlockKind::BC1;
    bool compressed = true;
    switch (fourCC) {
    case FourCC('D', 'X', 'T', '1'): kind = BlockKind::BC1; break;
    case FourCC('D', 'X', 'T', '3'): kind = BlockKind::BC2; break;
    case FourCC('D', 'X', 'T', '5'): kind = BlockKind::BC3; break;
    // These codes are refused here because the default branch would take their data for
    // uncompressed pixels.
    case 34:
    case 36:
    case 111:
    case 112:
    case 113:
    case 114:
    case 115:
    case 116:
    case FourCC('A', 'T', 'I', '1'):
    case FourCC('A', 'T', 'I', '2'): return {};
    default: compressed = false; break;
    }

    if (!compressed) {
        // The excluded red mask covers ten bits, 20 to 29, which the byte-per-channel copy below
        // cannot represent.
        if (bitsPerPixel != 24 && !(bitsPerPixel == 32 && redMask != 0x3FF00000)) {
            return {};
        }
    }

    Image image;
    if (!AllocateImage(image, width, height)) {
        return {};
    }
    if (compressed) {
        return DecodeBlocks(bytes, image, kind);
    }

    const std::size_t available = bytes.available(HeaderSize);
    const std::uint8_t* data = bytes.data + (available ? HeaderSize : 0);
    // Rows are taken as packed without padding: at width 5, row 2 starts at byte 30.
    if (bitsPerPixel == 24) {
        // Rows the file does not hold stay 0.
        const std::size_t rowBytes = static_cast<std::size_t>(width) * 3;
        for (std::uint32_t y = 0; y < height; ++y) {
            const std::size_t start = static_cast<std::size_t>(y) * rowBytes;
            if (start >= available) {
                break;
            }
            const std::uint32_t n = static_cast<std::uint32_t>(std::min(rowBytes, available - start) / 3);
            const std::uint8_t* src = data + start;
            Color* dst = image[y];
            for (std::uint32_t x = 0; x < n; ++x, src += 3) {
                dst[x] = Color(src[2], src[1], src[0], 255);
            }
        }
        return image;
    }

    // 32 bits: straight into the pixels; those the file does not hold stay 0 and are left alone.
    const std::size_t copied = std::min(available, image.memorySize()) / sizeof(Color);
    std::memcpy(image.data(), data, copied * sizeof(Color));
    // A blue mask of 0xFF means blue comes first in memory, where Color has red. Only the pixels
    // copied need the swap.
    if (blueMask == 0xFF) {
        for (Color& c : std::span<Color>(image.data(), copied)) {
            std::swap(c.r, c.b);
        }
    }
    return image;
}

// Pixel memory is written unconverted, so the masks below must describe Color's byte order. An
// empty image gives a header alone.
Bytes EncodeDDS(const Image& image) {
    Bytes out(HeaderSize + image.memorySize(), 0);
    std::uint8_t* p = out.data();
    p[0] = 'D';
    p[1] = 'D';
    p[2] = 'S';
    p[3] = ' ';
    PutU32(p + 4, 124);
    PutU32(p + 8, 0x1007);
    PutU32(p + 12, image.height());
    PutU32(p + 16, image.width());
    PutU32(p + 20, static_cast<std::uint32_t>(image.stride()));
    PutU32(p + 76, 32);
    PutU32(p + 80, 0x41);
    PutU32(p + 88, 32);
    // Red in the lowest byte: DecodeDDS then finds a blue mask other than 0xFF and does not swap.
    PutU32(p + 92, 0x000000FF);
    PutU32(p + 96, 0x0000FF00);
    PutU32(p + 100, 0x00FF0000);
    PutU32(p + 104, 0xFF000000);
    PutU32(p + 108, 0x1000);
    if (!image.isEmpty()) {
        std::memcpy(p + HeaderSize, image.data(), image.memorySize());
    }
    return out;
}

} // namespace orb::codec
