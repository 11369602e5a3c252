// WebP through libwebp: RGBA decoding up to 8192 × 8192; lossy encoding with a quality and a
// method preset, or lossless at quality 100.

#include "Image/Codecs/CodecSupport.hpp"

#include <webp/decode.h>
#include <webp/encode.h>

#include <algorithm>

namespace orb::codec {

namespace {

constexpr int MaxSide = 8192;

// Writer callback for WebPEncode, called repeatedly as output is produced; custom_ptr carries the
// Bytes to append to. Running out of memory becomes a 0, which makes the encoder stop and fail,
// because an exception must not travel through the C library.
int AppendToBytes(const std::uint8_t* data, std::size_t size, const WebPPicture* picture) {
    auto* out = static_cast<Bytes*>(picture->custom_ptr);
    try {
        out->insert(out->end(), data, data + size);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    return 1;
}

} // namespace

Image DecodeWebP(ByteView bytes) {
    WebPDecoderConfig config;
    if (!WebPInitDecoderConfig(&config)) {
        return {};
    }
    config.output.colorspace = MODE_RGBA;
    config.options.use_threads = 1;
    // Fills config.input from the stream header alone, which is what allows the size check ahead
    // of decoding.
    if (WebPGetFeatures(bytes.data, bytes.size, &config.input) != VP8_STATUS_OK) {
        return {};
    }
    // Larger pictures are refused before any pixel is decoded.
    if (config.input.width > MaxSide || config.input.height > MaxSide) {
        return {};
    }
    if (WebPDecode(bytes.data, bytes.size, &config) != VP8_STATUS_OK) {
        // A failed decode may already have allocated its output, so the buffer is released on this
        // path too.
        WebPFreeDecBuffer(&config.output);
        return {};
    }
    Image image;
    const int width = config.output.width;
    const int height = config.output.height;
    if (width > 0 && height > 0 && width <= MaxSide && height <= MaxSide &&
        AllocateImage(image, static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height))) {
        const WebPRGBABuffer& rgba = config.output.u.RGBA;
        // One memcpy is right only when rows are packed without padding: a picture 100 pixels wide
        // needs a stride of exactly 400 and the same total size as the image.
        if (rgba.rgba != nullptr && rgba.size == image.memorySize() && rgba.stride == width * 4) {
            std::memcpy(image.data(), rgba.rgba, image.memorySize());
        } else {
            ZeroPixels(image); // an output of another layout is not copied
        }
    }
    WebPFreeDecBuffer(&config.output);
    return image;
}

Bytes EncodeWebP(const Image& image, double quality, int methodPreset) {
    if (image.isEmpty() || image.width() > WEBP_MAX_DIMENSION || image.height() > WEBP_MAX_DIMENSION) {
        return {};
    }
    quality = std::clamp(quality, 0.0, 100.0);
    WebPPicture picture;
    WebPConfig config;
    if (!WebPPictureInit(&picture) || !WebPConfigInit(&config)) {
        return {};
    }
    picture.width = static_cast<int>(image.width());
    picture.height = static_cast<int>(image.height());

    Image argb;
    // The comparison comes after clamping, so a quality of 150 is lossless as well, while 99.9 is
    // lossy. The lossless branch ignores methodPreset.
    if (quality == 100.0) {
        // Blue first in memory reads as the word 0xAARRGGBB the lossless coder takes.
        argb = image.swappedRB();
        picture.use_argb = 1;
        // The picture borrows this memory, so argb is declared outside the branch to outlive the
        // WebPEncode call.
        picture.argb = reinterpret_cast<std::uint32_t*>(argb.data());
        picture.argb_stride = picture.width;
        config.lossless = 1;
        config.thread_level = 1;
    } else {
        if (!WebPPictureImportRGBA(&picture, image.dataAsByte(), picture.width * 4)) {
            WebPPictureFree(&picture);
            return {};
        }
        // The preset rewrites the whole configuration, so thread_level, method and pass have to be
        // set after it.
        WebPConfigPreset(&config, WEBP_PRESET_DEFAULT, static_cast<float>(quality));
        config.thread_level = 1;
        // Method runs from 0, fastest, to 6, slowest and densest; values other than 0, 2 and 3
        // keep the library's default.
        switch (methodPreset) {
        case 0: config.method = 0; break;
        case 2: config.method = 6; break;
        case 3:
            config.method = 6;
            config.pass = 10;
            break;
        default: break;
        }
    }
    if (!WebPValidateConfig(&config)) {
        // In the lossy case the picture owns the planes made by the import; in the lossless case
        // it has only borrowed pixels, which must not be freed here.
        if (!picture.use_argb) {
            WebPPictureFree(&picture);
        }
        return {};
    }
    Bytes out;
    picture.writer = AppendToBytes;
    picture.custom_ptr = &out;
    const int ok = WebPEncode(&config, &picture);
    if (picture.use_argb && picture.argb == reinterpret_cast<std::uint32_t*>(argb.data())) {
        // The pixels belong to `argb`; only what the encoder allocated itself is released.
        picture.argb = nullptr;
    }
    WebPPictureFree(&picture);
    // Output appended before a failure is dropped, so the caller gets either a complete file or
    // nothing.
    if (!ok) {
        return {};
    }
    return out;
}

} // namespace orb::codec
