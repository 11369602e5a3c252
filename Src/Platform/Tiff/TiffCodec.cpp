// TIFF through libtiff on memory: 8-bit RGB(A) strips read directly, everything else through
// libtiff's RGBA interface (top-left orientation, alpha made straight again); written as 8-bit
// RGBA with unassociated alpha, LZW-compressed.

#include "Platform/Tiff/TiffCodec.hpp"

#include <tiffio.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

namespace orb::platform {

namespace {

using Bytes = std::vector<std::uint8_t>;

// The largest picture read: 8192 × 8192 pixels, the engine's largest side squared.
constexpr std::uint64_t MaxDecodedPixels = 8192ull * 8192ull;

// A picture being read: its pixels, handed out by the caller's sink.
struct Picture {
    std::uint8_t* pixels = nullptr;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    // Rows are packed with no padding, four bytes to a pixel, so width 100 puts row 2 at byte 800.
    std::uint8_t* row(std::uint32_t y) const { return pixels + static_cast<std::size_t>(y) * width * 4; }
};

// Reading sets input, writing sets output. The position may lie beyond size after a seek; size
// moves only when a write ends past it.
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
    // A request past the end is cut short: with 30 bytes left, asking for 100 gives 30, and the
    // next call gives 0.
    const std::uint64_t n = std::min<std::uint64_t>(static_cast<std::uint64_t>(count), file->size - file->position);
    // A file being written has no input, so libtiff reads back what it has already put into
    // output.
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
    // An exception must not unwind through libtiff's C code, so running out of memory becomes an
    // ordinary write error.
    try {
        // Writing over earlier bytes keeps the length. A gap left by a seek is filled with zeros:
        // size 10, position 20 and 5 new bytes give 25, with bytes 10 to 19 zero.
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
    // The offset is unsigned, so a backward move relies on wrapping: position 100 with -20 gives
    // 80. A move to before the start wraps to a huge value and is refused by the limit below.
    const std::uint64_t target = base + offset;
    if (target > (std::uint64_t{1} << 40)) {
        return static_cast<toff_t>(-1);
    }
    file->position = target;
    return target;
}

// The memory belongs to the caller, so closing releases nothing.
int CloseProc(thandle_t) { return 0; }

toff_t SizeProc(thandle_t handle) { return static_cast<MemoryFile*>(handle)->size; }

// Returning 0 reports that no mapping is available, which leaves ReadProc as the way to the bytes.
int MapProc(thandle_t, void**, toff_t*) { return 0; }

void UnmapProc(thandle_t, void*, toff_t) {}

// A nonzero result tells libtiff the message is dealt with, so its global handlers stay silent.
int QuietHandler(TIFF*, void*, const char*, const char*, va_list) { return 1; }

struct TiffCloser {
    void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};
using TiffHandle = std::unique_ptr<TIFF, TiffCloser>;

// libtiff keeps the address of `file` as its handle, so the MemoryFile must outlive the returned
// TiffHandle.
TiffHandle Open(MemoryFile& file, const char* mode) {
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    if (!options) {
        return nullptr;
    }
    // Caps one allocation at 268,500,992 bytes: the largest picture at four bytes a pixel, plus 64
    // KiB.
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
bool ReadDirect(TIFF* tiff, const Picture& image) {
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
    // Photometric has to be present in the file; the other tags fall back to libtiff's defaults
    // when absent.
    if (TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &photometric) != 1 || photometric != PHOTOMETRIC_RGB || bits != 8 ||
        planar != PLANARCONFIG_CONTIG || orientation != ORIENTATION_TOPLEFT || TIFFIsTiled(tiff)) {
        return false;
    }
    // Associated alpha is turned away here because its colours must first be divided by alpha,
    // which the RGBA path does.
    if (!(samples == 3 && extraCount == 0) &&
        !(samples == 4 && extraCount == 1 && extra && extra[0] == EXTRASAMPLE_UNASSALPHA)) {
        return false;
    }
    // The copy loop reads width times samples bytes from each line, so another line size is
    // refused: 100 pixels of RGB must give exactly 300.
    const tmsize_t lineSize = TIFFScanlineSize(tiff);
    if (lineSize != static_cast<tmsize_t>(image.width) * samples) {
        return false;
    }
    std::vector<std::uint8_t> line(static_cast<std::size_t>(lineSize));
    for (std::uint32_t y = 0; y < image.height; ++y) {
        // A damaged row still counts as success, so the caller does not go on to the RGBA path and
        // overwrite the good rows. If row 10 of 100 fails, rows 0 to 9 are kept.
        if (TIFFReadScanline(tiff, line.data(), y, 0) != 1) {
            // Rows after a damaged one stay 0.
            for (std::uint32_t rest = y; rest < image.height; ++rest) {
                std::memset(image.row(rest), 0, static_cast<std::size_t>(image.width) * 4);
            }
            return true;
        }
        std::uint8_t* dst = image.row(y);
        const std::uint8_t* src = line.data();
        for (std::uint32_t x = 0; x < image.width; ++x, src += samples, dst += 4) {
            dst[0] = src[0];
            dst[1] = src[1];
            dst[2] = src[2];
            dst[3] = samples == 4 ? src[3] : 255;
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
bool ReadThroughRGBA(TIFF* tiff, const Picture& image) {
    const std::size_t bytes = static_cast<std::size_t>(image.width) * image.height * 4;
    // Clears what a refused direct read may have left and makes pixels the decoder does not reach
    // transparent black.
    std::memset(image.pixels, 0, bytes);
    char message[1024] = {};
    if (!TIFFRGBAImageOK(tiff, message)) {
        return false;
    }
    // The raster's words hold R, G, B, A from the low byte up: the pixels' layout.
    const int ok = TIFFReadRGBAImageOriented(tiff, image.width, image.height,
                                             reinterpret_cast<std::uint32_t*>(image.pixels), ORIENTATION_TOPLEFT, 0);
    if (!ok) {
        return false;
    }
    if (HasAlpha(tiff)) {
        for (std::uint8_t* c = image.pixels; c != image.pixels + bytes; c += 4) {
            const int a = c[3];
            // Alpha 0 would divide by zero and has no colour to recover; at 255 the colour is
            // already straight.
            if (a != 0 && a != 255) {
                for (int k = 0; k < 3; ++k) {
                    // Adding a / 2 rounds to nearest: colour 64 at alpha 128 gives 16384 / 128 =
                    // 128. The clamp catches a colour greater than its alpha, such as 200 at 100,
                    // which would give 510.
                    c[k] = static_cast<std::uint8_t>(std::min(255, (c[k] * 255 + a / 2) / a));
                }
            }
        }
    }
    return true;
}

// One directory into a picture from the sink; false when there is none to read.
bool ReadDirectory(TIFF* tiff, const TiffPictureSink& sink) {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    // Dividing avoids forming the product, and Size has already ruled out height 0. At height
    // 10000 the widest picture accepted is 6710.
    if (!Size(tiff, width, height) || width > MaxDecodedPixels / height) {
        return false;
    }
    // The sink is asked for memory only after the size check. A null answer declines the picture,
    // and end is then not called.
    Picture image{sink.begin(sink.context, width, height), width, height};
    if (image.pixels == nullptr) {
        return false;
    }
    // Every picture the sink accepted gets its end call, with false when both ways of reading
    // failed.
    const bool read = ReadDirect(tiff, image) || ReadThroughRGBA(tiff, image);
    sink.end(sink.context, read);
    return read;
}

} // namespace

bool DecodeTiff(const std::uint8_t* bytes, std::size_t size, bool everyDirectory, const TiffPictureSink& sink) {
    MemoryFile file{bytes, nullptr, size, 0};
    // The "m" turns off libtiff's memory mapping of the file.
    TiffHandle tiff = Open(file, "rm");
    if (!tiff) {
        return false;
    }
    bool any = false;
    // A bound on directories keeps looping files finite.
    for (int directory = 0; directory < 4096; ++directory) {
        // The first directory that cannot be read ends the loop, but pictures already delivered
        // still make the result true.
        if (!ReadDirectory(tiff.get(), sink)) {
            break;
        }
        any = true;
        if (!everyDirectory || !TIFFReadDirectory(tiff.get())) {
            break;
        }
    }
    return any;
}

bool ReadTiffSize(const std::uint8_t* bytes, std::size_t size, std::uint32_t& width, std::uint32_t& height) {
    MemoryFile file{bytes, nullptr, size, 0};
    TiffHandle tiff = Open(file, "rm");
    // Looks at the first directory only and decodes no pixels. If opening fails, width and height
    // keep the caller's values.
    return tiff && Size(tiff.get(), width, height);
}

Bytes EncodeTiff(const std::uint8_t* rgba, std::uint32_t width, std::uint32_t height) {
    if (rgba == nullptr || width == 0 || height == 0) {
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
    // Order matters: the extra sample is checked against the samples per pixel, and the default
    // strip size is worked out from the fields set before it. The first failure skips the rest.
    bool ok = TIFFSetField(t, TIFFTAG_IMAGEWIDTH, width) && TIFFSetField(t, TIFFTAG_IMAGELENGTH, height) &&
        TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8) &&
        TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 4) && TIFFSetField(t, TIFFTAG_EXTRASAMPLES, 1, extra) &&
        TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB) &&
        TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG) &&
        TIFFSetField(t, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT) &&
        TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_LZW) &&
        TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(t, 0));
    for (std::uint32_t y = 0; ok && y < height; ++y) {
        auto* row = const_cast<std::uint8_t*>(rgba + static_cast<std::size_t>(y) * width * 4);
        ok = TIFFWriteScanline(t, row, y, 0) == 1;
    }
    ok = ok && TIFFFlush(t) == 1;
    // Closing may still write through WriteProc into `out`, so the handle goes before the bytes
    // are returned.
    tiff.reset();
    if (!ok) {
        return {};
    }
    out.resize(file.size);
    return out;
}

std::string TiffVersion() {
    // "LIBTIFF, Version 4.5.0\n..." gives "4.5.0".
    const std::string text = TIFFGetVersion() ? TIFFGetVersion() : "";
    const std::size_t start = text.find("Version ");
    if (start == std::string::npos) {
        return {};
    }
    const std::size_t end = text.find('\n', start);
    // The 8 skips "Version " itself. In the example the match starts at 9 and the newline is at
    // 22, leaving 5 characters; without a newline the rest of the text is taken.
    return text.substr(start + 8, end == std::string::npos ? std::string::npos : end - start - 8);
}

} // namespace orb::platform
