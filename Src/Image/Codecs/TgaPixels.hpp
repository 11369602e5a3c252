#pragma once

// TGA pixel kinds and their conversion to colours, colour maps included.

#include "Image/Codecs/CodecSupport.hpp"

#include <vector>

namespace orb::codec::tga {

enum class Kind { Unknown, ColourMapped, TrueColour, Grey };

// The kind of the image type field (1 and 9, 2 and 10, 3 and 11).
Kind KindOf(std::uint8_t imageType);

// Whether the reader decodes pixels of this kind and depth (and, colour-mapped, this map).
bool IsReadable(Kind kind, std::uint32_t bitsPerPixel, std::uint8_t colourMapType, std::uint32_t colourMapEntryBits);

// Turns stored pixels of one kind and depth into colours. 16-bit pixels (and map entries) are
// 5-5-5 with the top bit as alpha only when the image descriptor gives the picture alpha bits.
class PixelFormat {
public:
    PixelFormat(Kind kind, std::uint32_t bitsPerPixel, std::uint8_t descriptor);

    // Reads the colour map at `offset`: entries the file does not hold, and indices below the
    // first entry or past the last, read as opaque black.
    void readColourMap(ByteView bytes, std::size_t offset, std::size_t firstIndex, std::size_t length,
                       std::uint32_t entryBits);

    void decodeRow(const std::uint8_t* src, std::uint32_t count, Color* dst) const;

private:
    Color colourOf(const std::uint8_t* p, std::uint32_t bits) const;

    Kind kind_;
    std::uint32_t bitsPerPixel_;
    bool attributeIsAlpha_;
    std::vector<Color> map_;
    std::size_t firstIndex_ = 0;
};

} // namespace orb::codec::tga
