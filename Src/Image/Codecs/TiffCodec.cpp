// TIFF through libtiff on memory: 8-bit RGB(A) strips read directly, everything else through
// libtiff's RGBA interface (top-left orientation, alpha made straight again); written as 8-bit
// RGBA with unassociated alpha, LZW-compressed.

#include "Image/Codecs/CodecSupport.hpp"

#include <tiffio.h>

#include <algorithm>
#include <memory>

namespace orb::codec {

namespace {

struct MemoryFile {
    const std::uint8_t* input = nullptr;
    Bytes* output = nullptr;
    std::uint64_t size = 0;
    std::uint64_t position = 0;
};

tmsize_t ReadProc(thandle_t handle, void* buffer, tmsize_t count) {
    auto* file = static_cast<MemoryFile*>(handle);
    if (count <= 0 || file->position >= file->size) {
        return 0;
    }
    const std::uint64_t n = std::min<std::uint64_t>(static_cast<std::uint64_t>(count), file->size - file->position);
    const std::uint8_t* source = file->input ? file->input : file->output->data();
    std::memcpy(buffer, source + file->position, n);
    file->position += n;
    return static_cast<tmsize_t>(n);
}

tmsize_t WriteProc(thandle_t handle, void* buffer, tmsize_t count) {
    auto* file = static_cast<MemoryFile*>(handle);
    if (!file->output || count < 0) {
        return -1;
    }
    const std::uint64_t end = file->position + static_cast<std::uint64_t>(count);
    try {
        if (file->output->size() < end) {
            file->output->resize(end);
        }
    } catch (const std::bad_alloc&) {
        return -1;
    }
    std::memcpy(file->output->data() + file->position, buffer, static_cast<std::size_t>(count));
    file->position = end;
    file->size = std::max(file->size, end);
    return count;
}

toff_t SeekProc(thandle_t handle, toff_t offset, int whence) {
    auto* file = static_cast<MemoryFile*>(handle);
    std::uint64_t base = 0;
    if (whence == SEEK_CUR) {
        base = file->position;
    } else if (whence == SEEK_END) {
        base = file->size;
    }
    const std::uint64_t target = base + offset;
    if (target > (std::uint64_t{1} << 40)) {
        return static_cast<toff_t>(-1);
    }
    file->position = target;
    return target;
}

int CloseProc(thandle_t) { return 0; }

toff_t SizeProc(thandle_t handle) { return static_cast<MemoryFile*>(handle)->size; }

int MapProc(thandle_t, void**, toff_t*) { return 0; }

void UnmapProc(thandle_t, void*, toff_t) {}

int QuietHandler(TIFF*, void*, const char*, const char*, va_list) { return 1; }

struct TiffCloser {
    void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};
using TiffHandle = std::unique_ptr<TIFF, TiffCloser>;

TiffHandle Open(MemoryFile& file, const char* mode) {
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    if (!options) {
        return nullptr;
    }
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, static_cast<tmsize_t>(MaxDecodedPixels * 4 + 65536));
    TIFFOpenOptionsSetErrorHandlerExtR(options, QuietHandler, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options, QuietHandler, nullptr);
    TIFF* tiff = TIFFClientOpenExt("memory", mode, &file, ReadProc, WriteProc, SeekProc, CloseProc, SizeProc, MapProc,
                                   UnmapProc, options);
    TIFFOpenOptionsFree(options);
    return TiffHandle(tiff);
}

bool Size(TIFF* tiff, std::uint32_t& width, std::uint32_t& height) {
    width = 0;
    height = 0;
    return TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width) == 1 &&
        TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height) == 1 && width > 0 && height > 0;
}

// 8-bit RGB or RGBA in strips, unassociated or no alpha: samples copied as they are.
bool ReadDirect(TIFF* tiff, Image& image) {
    std::uint16_t bits = 0;
    std::uint16_t samples = 0;
    std::uint16_t photometric = 0;
    std::uint16_t planar = PLANARCONFIG_CONTIG;
    std::uint16_t orientation = ORIENTATION_TOPLEFT;
    std::uint16_t extraCount = 0;
    std::uint16_t* extra = nullptr;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_ORIENTATION, &orientation);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_EXTRASAMPLES, &extraCount, &extra);
    if (TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &photometric) != 1 || photometric != PHOTOMETRIC_RGB || bits != 8 ||
        planar != PLANARCONFIG_CONTIG || orientation != ORIENTATION_TOPLEFT || TIFFIsTiled(tiff)) {
        return false;
    }
    if (!(samples == 3 && extraCount == 0) &&
        !(samples == 4 && extraCount == 1 && extra && extra[0] == EXTRASAMPLE_UNASSALPHA)) {
        return false;
    }
    const tmsize_t lineSize = TIFFScanlineSize(tiff);
    if (lineSize != static_cast<tmsize_t>(image.width()) * samples) {
        return false;
    }
    std::vector<std::uint8_t> line(static_cast<std::size_t>(lineSize));
    for (std::uint32_t y = 0; y < image.height(); ++y) {
        if (TIFFReadScanline(tiff, line.data(), y, 0) != 1) {
            // Rows after a damaged one stay 0.
            for (std::uint32_t rest = y; rest < image.height(); ++rest) {
                std::memset(image[rest], 0, image.stride());
            }
            return true;
        }
        Color* dst = image[y];
        const std::uint8_t* src = line.data();
        for (std::uint32_t x = 0; x < image.width(); ++x, src += samples) {
            dst[x] = Color(src[0], src[1], src[2], samples == 4 ? src[3] : 255);
        }
    }
    return true;
}

bool HasAlpha(TIFF* tiff) {
    std::uint16_t extraCount = 0;
    std::uint16_t* extra = nullptr;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_EXTRASAMPLES, &extraCount, &extra);
    return extraCount > 0 && extra && (extra[0] == EXTRASAMPLE_ASSOCALPHA || extra[0] == EXTRASAMPLE_UNASSALPHA);
}

// libtiff's RGBA interface gives premultiplied samples when the file has alpha.
bool ReadThroughRGBA(TIFF* tiff, Image& image) {
    ZeroPixels(image);
    char message[1024] = {};
    if (!TIFFRGBAImageOK(tiff, message)) {
        return false;
    }
    // The raster's words hold R, G, B, A from the low byte up: the Color layout.
    const int ok = TIFFReadRGBAImageOriented(tiff, image.width(), image.height(),
                                             reinterpret_cast<std::uint32_t*>(image.data()), ORIENTATION_TOPLEFT, 0);
    if (!ok) {
        return false;
    }
    if (HasAlpha(tiff)) {
        for (Color& c : image) {
            if (c.a != 0 && c.a != 255) {
                c.r = static_cast<std::uint8_t>(std::min(255, (c.r * 255 + c.a / 2) / c.a));
                c.g = static_cast<std::uint8_t>(std::min(255, (c.g * 255 + c.a / 2) / c.a));
                c.b = static_cast<std::uint8_t>(std::min(255, (c.b * 255 + c.a / 2) / c.a));
            }
        }
    }
    return true;
}

Image ReadDirectory(TIFF* tiff) {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    Image image;
    if (!Size(tiff, width, height) || !AllocateImage(image, width, height)) {
        return {};
    }
    if (ReadDirect(tiff, image)) {
        return image;
    }
    if (!ReadThroughRGBA(tiff, image)) {
        return {};
    }
    return image;
}

} // namespace

Image DecodeTIFF(ByteView bytes) {
    MemoryFile file{bytes.data, nullptr, bytes.size, 0};
    TiffHandle tiff = Open(file, "rm");
    if (!tiff) {
        return {};
    }
    return ReadDirectory(tiff.get());
}

std::vector<Image> DecodeTIFFFrames(ByteView bytes) {
    std::vector<Image> frames;
    MemoryFile file{bytes.data, nullptr, bytes.size, 0};
    TiffHandle tiff = Open(file, "rm");
    if (!tiff) {
        return frames;
    }
    // A bound on directories keeps looping files finite.
    for (int directory = 0; directory < 4096; ++directory) {
        Image frame = ReadDirectory(tiff.get());
        if (frame.isEmpty()) {
            break;
        }
        frames.push_back(std::move(frame));
        if (!TIFFReadDirectory(tiff.get())) {
            break;
        }
    }
    return frames;
}

bool ReadTIFFSize(ByteView bytes, std::uint32_t& width, std::uint32_t& height) {
    MemoryFile file{bytes.data, nullptr, bytes.size, 0};
    TiffHandle tiff = Open(file, "rm");
    return tiff && Size(tiff.get(), width, height);
}

Bytes EncodeTIFF(const Image& image) {
    if (image.isEmpty()) {
        return {};
    }
    Bytes out;
    MemoryFile file{nullptr, &out, 0, 0};
    TiffHandle tiff = Open(file, "wm");
    if (!tiff) {
        return {};
    }
    TIFF* t = tiff.get();
    const std::uint16_t extra[1] = {EXTRASAMPLE_UNASSALPHA};
    bool ok = TIFFSetField(t, TIFFTAG_IMAGEWIDTH, image.width()) &&
        TIFFSetField(t, TIFFTAG_IMAGELENGTH, image.height()) && TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8) &&
        TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 4) && TIFFSetField(t, TIFFTAG_EXTRASAMPLES, 1, extra) &&
        TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB) &&
        TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG) &&
        TIFFSetField(t, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT) &&
        TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_LZW) &&
        TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(t, 0));
    for (std::uint32_t y = 0; ok && y < image.height(); ++y) {
        ok = TIFFWriteScanline(t, const_cast<Color*>(image[y]), y, 0) == 1;
    }
    ok = ok && TIFFFlush(t) == 1;
    tiff.reset();
    if (!ok) {
        return {};
    }
    out.resize(file.size);
    return out;
}

} // namespace orb::codec
