// TGA pixels: true colour of 15, 16, 24 or 32 bits, grey of 8 bits (16 with alpha), and indices of
// 8 or 16 bits into a colour map of 15-, 16-, 24- or 32-bit entries.

#include "Image/Codecs/TgaPixels.hpp"

#include <algorithm>

namespace orb::codec::tga {

namespace {

// Five bits widened to eight by repeating the high bits.
std::uint8_t Widen5(std::uint32_t v) { return static_cast<std::uint8_t>((v << 3) | (v >> 2)); }

// Depths are taken exactly as listed: 8 or 12 bits is no colour depth here, so such a true-colour
// image or colour map is turned away by IsReadable.
bool IsColourDepth(std::uint32_t bits) { return bits == 15 || bits == 16 || bits == 24 || bits == 32; }

} // namespace

// A run-length type is its raw type plus 8, so both share one kind; the caller tells them apart by
// the type number.
Kind KindOf(std::uint8_t imageType) {
    switch (imageType) {
    case 1:
    case 9: return Kind::ColourMapped;
    case 2:
    case 10: return Kind::TrueColour;
    case 3:
    case 11: return Kind::Grey;
    default: return Kind::Unknown;
    }
}

// Has to pass before a PixelFormat is used: it keeps the depths to those colourOf and decodeRow
// handle, and the map's entry size above zero. The map is checked for colour-mapped images only.
bool IsReadable(Kind kind, std::uint32_t bitsPerPixel, std::uint8_t colourMapType, std::uint32_t colourMapEntryBits) {
    switch (kind) {
    case Kind::ColourMapped:
        return colourMapType == 1 && (bitsPerPixel == 8 || bitsPerPixel == 16) && IsColourDepth(colourMapEntryBits);
    case Kind::TrueColour: return IsColourDepth(bitsPerPixel);
    case Kind::Grey: return bitsPerPixel == 8 || bitsPerPixel == 16;
    default: return false;
    }
}

// The low four descriptor bits count the alpha bits per pixel; any nonzero count turns on the top
// bit of 16-bit values.
PixelFormat::PixelFormat(Kind kind, std::uint32_t bitsPerPixel, std::uint8_t descriptor)
    : kind_(kind), bitsPerPixel_(bitsPerPixel), attributeIsAlpha_((descriptor & 0x0F) != 0) {}

void PixelFormat::readColourMap(ByteView bytes, std::size_t offset, std::size_t firstIndex, std::size_t length,
                                std::uint32_t entryBits) {
    // Rounds up to whole bytes, so a 15-bit entry takes (15 + 7) / 8 = 2.
    const std::size_t entryBytes = (entryBits + 7) / 8;
    // Sized by what the file holds, not by the declared length alone.
    const std::size_t held = std::min(length, bytes.available(offset) / entryBytes);
    map_.resize(held);
    for (std::size_t i = 0; i < held; ++i) {
        map_[i] = colourOf(bytes.data + offset + i * entryBytes, entryBits);
    }
    firstIndex_ = firstIndex;
}

Color PixelFormat::colourOf(const std::uint8_t* p, std::uint32_t bits) const {
    switch (bits) {
    case 15:
    case 16: {
        const std::uint32_t v = ReadU16(p);
        // Only a 16-bit value with alpha in use and its top bit clear becomes transparent; 15-bit
        // values are opaque whatever that bit holds.
        const std::uint8_t alpha = bits == 16 && attributeIsAlpha_ && (v & 0x8000u) == 0 ? 0 : 255;
        return Color(Widen5((v >> 10) & 31u), Widen5((v >> 5) & 31u), Widen5(v & 31u), alpha);
    }
    case 24: return Color(p[2], p[1], p[0], 255);
    default: return Color(p[2], p[1], p[0], p[3]);
    }
}

void PixelFormat::decodeRow(const std::uint8_t* src, std::uint32_t count, Color* dst) const {
    const std::size_t step = (bitsPerPixel_ + 7) / 8;
    for (std::uint32_t x = 0; x < count; ++x, src += step) {
        switch (kind_) {
        case Kind::ColourMapped: {
            const std::size_t index = step == 1 ? src[0] : ReadU16(src);
            // The first comparison keeps the unsigned subtraction from wrapping. With firstIndex_
            // 16 and four entries held, index 18 gives entry 2, while 5 and 20 give opaque black.
            const bool inMap = index >= firstIndex_ && index - firstIndex_ < map_.size();
            dst[x] = inMap ? map_[index - firstIndex_] : Color(0, 0, 0, 255);
            break;
        }
        case Kind::Grey: dst[x] = Color(src[0], src[0], src[0], step == 2 ? src[1] : 255); break;
        default: dst[x] = colourOf(src, bitsPerPixel_); break;
        }
    }
}

} // namespace orb::codec::tga
