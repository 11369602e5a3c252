// JPEG through TurboJPEG: one compressor and one decompressor handle, created on first use and
// kept until the program ends; a lock keeps two threads from using a handle at once.

#include "Image/Codecs/CodecSupport.hpp"

#include <turbojpeg.h>

#include <algorithm>
#include <memory>
#include <mutex>

namespace orb::codec {

namespace {

struct HandleDeleter {
    void operator()(void* handle) const { tjDestroy(handle); }
};
using Handle = std::unique_ptr<void, HandleDeleter>;

std::mutex& CompressorLock() {
    static std::mutex lock;
    return lock;
}

std::mutex& DecompressorLock() {
    static std::mutex lock;
    return lock;
}

tjhandle Compressor() {
    static Handle handle(tjInitCompress());
    return handle.get();
}

tjhandle Decompressor() {
    static Handle handle(tjInitDecompress());
    return handle.get();
}

} // namespace

Bytes EncodeJPEG(const Image& image, int quality) {
    if (image.isEmpty() || image.width() > 65535 || image.height() > 65535) {
        return {};
    }
    quality = std::clamp(quality, 0, 100);
    const int width = static_cast<int>(image.width());
    const int height = static_cast<int>(image.height());

    const unsigned long capacity = tjBufSize(width, height, TJSAMP_420);
    if (capacity == static_cast<unsigned long>(-1)) {
        return {};
    }
    Bytes out;
    try {
        out.resize(capacity);
    } catch (const std::bad_alloc&) {
        return {};
    }
    std::lock_guard guard(CompressorLock());
    tjhandle handle = Compressor();
    if (!handle) {
        return {};
    }
    unsigned char* buffer = out.data();
    unsigned long size = capacity;
    // TurboJPEG treats quality 0 as 1; the library's own range check is 1..100.
    const int libraryQuality = std::max(quality, 1);
    if (tjCompress2(handle, image.dataAsByte(), width, width * 4, height, TJPF_RGBX, &buffer, &size, TJSAMP_420,
                    libraryQuality, TJFLAG_NOREALLOC) != 0) {
        return {};
    }
    out.resize(size);
    return out;
}

Image DecodeJPEG(ByteView bytes) {
    if (bytes.size == 0 || bytes.size > 0xFFFFFFFFul) {
        return {};
    }
    std::lock_guard guard(DecompressorLock());
    tjhandle handle = Decompressor();
    if (!handle) {
        return {};
    }
    int width = 0;
    int height = 0;
    int subsampling = 0;
    int colourspace = 0;
    auto* data = const_cast<unsigned char*>(bytes.data);
    if (tjDecompressHeader3(handle, data, static_cast<unsigned long>(bytes.size), &width, &height, &subsampling,
                            &colourspace) != 0) {
        return {};
    }
    Image image;
    if (width <= 0 || height <= 0 ||
        !AllocateImage(image, static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height))) {
        return {};
    }
    // The decoder may stop part-way on damaged data: pixels it never reaches stay black.
    tjDecompress2(handle, data, static_cast<unsigned long>(bytes.size), image.dataAsByte(), width, width * 4, height,
                  TJPF_RGBX, 0);
    for (Color& c : image) {
        c.a = 255;
    }
    return image;
}

} // namespace orb::codec
