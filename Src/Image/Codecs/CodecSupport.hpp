#pragma once

// Helpers shared by the image codecs: byte views, little-endian access and guarded allocation.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include "Orbel/Image.hpp"

namespace orb::codec {

using Bytes = std::vector<std::uint8_t>;

// The largest picture a decoder accepts: 8192 × 8192 pixels (256 MiB), the engine's largest
// side squared. Larger declared sizes give an empty image instead of a huge allocation.
inline constexpr std::uint64_t MaxDecodedPixels = 8192ull * 8192ull;

// A read-only view of encoded bytes.
struct ByteView {
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;

    ByteView() = default;
    ByteView(const std::uint8_t* d, std::size_t n) : data(d), size(n) {}
    ByteView(const Bytes& bytes) : data(bytes.data()), size(bytes.size()) {}

    // Bytes available from `offset` on (0 past the end).
    std::size_t available(std::uint64_t offset) const {
        return offset < size ? size - static_cast<std::size_t>(offset) : 0;
    }
};

inline std::uint16_t ReadU16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

inline std::uint32_t ReadU32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
        (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

inline void PutU16(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}

inline void PutU32(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
    p[2] = static_cast<std::uint8_t>(v >> 16);
    p[3] = static_cast<std::uint8_t>(v >> 24);
}

// Copies a fixed-size header; bytes the data does not hold read as 0.
template <std::size_t N>
void CopyHeader(ByteView bytes, std::uint8_t (&header)[N]) {
    std::memset(header, 0, N);
    std::memcpy(header, bytes.data, bytes.size < N ? bytes.size : N);
}

// Sizes `image` to width × height transparent black pixels, zero-filled memory from a single
// allocation: pages the decoder never writes are never touched, so a header declaring a huge
// picture over a few bytes of data costs no pass over it. False (and an empty image) when a
// side is 0, the picture exceeds MaxDecodedPixels or memory runs out.
inline bool AllocateImage(Image& image, std::uint64_t width, std::uint64_t height) {
    image.clear();
    if (width == 0 || height == 0 || width > 0xFFFFFFFFull || height > 0xFFFFFFFFull ||
        width > MaxDecodedPixels / height) {
        return false;
    }
    try {
        image.resize(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), Color(0, 0, 0, 0));
    } catch (const std::bad_alloc&) {
        image.clear();
        return false;
    }
    return !image.isEmpty();
}

// Sets every pixel to 0 (transparent black): used before decoding again into a used image.
inline void ZeroPixels(Image& image) {
    if (!image.isEmpty()) {
        std::memset(image.data(), 0, image.memorySize());
    }
}

// Built-in formats.
Image DecodeBMP(ByteView bytes);
Bytes EncodeBMP(const Image& image);
Image DecodeTGA(ByteView bytes);
Bytes EncodeTGA(const Image& image); // empty when a side exceeds 65535
Image DecodePPM(ByteView bytes);
Bytes EncodePPM(const Image& image);
Image DecodeDDS(ByteView bytes);
Bytes EncodeDDS(const Image& image);

// Library-backed formats (encoders return an empty buffer on failure).
Image DecodePNG(ByteView bytes);
Bytes EncodePNG(const Image& image, std::uint32_t filterMask);
Image DecodeJPEG(ByteView bytes);
Bytes EncodeJPEG(const Image& image, int quality);
Image DecodeJPEG2000(ByteView bytes);
Bytes EncodeJPEG2000(const Image& image, double rate);
Image DecodeWebP(ByteView bytes);
Bytes EncodeWebP(const Image& image, double quality, int methodPreset);
Image DecodeGIF(ByteView bytes); // first frame
std::vector<Image> DecodeGIFFrames(ByteView bytes); // every frame, composed on the logical screen
Bytes EncodeGIF(const Image& image);
Bytes EncodeAnimatedGIF(const std::vector<Image>& frames, std::uint32_t delayMs);
Image DecodeTIFF(ByteView bytes); // first directory
std::vector<Image> DecodeTIFFFrames(ByteView bytes);
Bytes EncodeTIFF(const Image& image);
bool ReadGIFSize(ByteView bytes, std::uint32_t& width, std::uint32_t& height);
bool ReadTIFFSize(ByteView bytes, std::uint32_t& width, std::uint32_t& height);

} // namespace orb::codec
