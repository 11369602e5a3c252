// GIF through giflib: frames composed on the logical screen (offset, local palette,
// transparency from the graphic control extension, interlacing, disposal); writing quantises to
// at most 256 colours with libimagequant, keeping fully transparent pixels transparent.

#include "Image/Codecs/CodecSupport.hpp"

#include <gif_lib.h>
#include <libimagequant.h>

#include <algorithm>
#include <memory>

namespace orb::codec {

namespace {

// Turns GIF bytes into composed pictures the size of the logical screen, and pictures back into
// GIF bytes, with giflib working through memory callbacks in both directions. Decoding goes
// through ReadFrames, which walks the records in stream order, paints each frame onto one canvas
// and stores a copy, so later frames build on earlier ones. Encoding first reduces a picture to an
// Indexed, then writes the screen descriptor, control extension and pixel rows in that order.
// Finish must come last, because closing the encoder is what writes the trailer. Failures come
// back as empty results, and decoded frames carry no delay.
struct MemoryInput {
    ByteView bytes;
    std::size_t position = 0;
};

// Hands giflib the next bytes and advances the position. Near the end it returns fewer than asked,
// which giflib takes as a read error, so truncated data ends the loop in ReadFrames. A negative
// count is treated as 0.
int ReadGif(GifFileType* gif, GifByteType* out, int count) {
    auto* input = static_cast<MemoryInput*>(gif->UserData);
    const std::size_t n =
        std::min<std::size_t>(static_cast<std::size_t>(std::max(count, 0)), input->bytes.available(input->position));
    std::memcpy(out, input->bytes.data + input->position, n);
    input->position += n;
    return static_cast<int>(n);
}

int WriteGif(GifFileType* gif, const GifByteType* data, int count) {
    auto* out = static_cast<Bytes*>(gif->UserData);
    // An exception must not travel through giflib's C frames, so a failed allocation becomes a
    // short count, which giflib reports as a write error.
    try {
        out->insert(out->end(), data, data + count);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    return count;
}

struct GifCloser {
    void operator()(GifFileType* gif) const {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};

// Reads frames; stops after the first when `firstOnly`. `screenOnly` stops after the screen
// descriptor (for the size query).
std::vector<Image> ReadFrames(ByteView bytes, bool firstOnly, std::uint32_t* screenWidth = nullptr,
                              std::uint32_t* screenHeight = nullptr) {
    std::vector<Image> frames;
    MemoryInput input{bytes, 0};
    int error = 0;
    std::unique_ptr<GifFileType, GifCloser> gif(DGifOpen(&input, ReadGif, &error));
    if (!gif) {
        return frames;
    }
    const int W = gif->SWidth;
    const int H = gif->SHeight;
    // The size query leaves here, before a canvas is allocated, so it also answers for screens
    // that AllocateImage would refuse.
    if (screenWidth && screenHeight) {
        *screenWidth = static_cast<std::uint32_t>(std::max(W, 0));
        *screenHeight = static_cast<std::uint32_t>(std::max(H, 0));
        return frames;
    }
    // One canvas lives through the whole loop. Frames are drawn into it at their own offset, so a
    // frame that covers only part of the screen still yields a full picture.
    Image canvas;
    if (W <= 0 || H <= 0 || !AllocateImage(canvas, static_cast<std::uint64_t>(W), static_cast<std::uint64_t>(H))) {
        return frames;
    }

    // Holds the settings for the next image only. A graphic control extension fills it, the image
    // after it uses it, and the end of the loop resets it.
    GraphicsControlBlock control{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
    std::vector<GifByteType> line;
    for (;;) {
        GifRecordType record = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif.get(), &record) == GIF_ERROR) {
            break;
        }
        if (record == TERMINATE_RECORD_TYPE) {
            break;
        }
        if (record == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(gif.get(), &code, &block) == GIF_ERROR) {
                break;
            }
            // In giflib's blocks the first byte is the length and the data follows, so the parser
            // gets block + 1. A control block needs four data bytes.
            if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr && block[0] >= 4) {
                DGifExtensionToGCB(block[0], block + 1, &control);
            }
            bool failed = false;
            // An extension is a chain of sub-blocks, and giflib sets block to null at the
            // terminator. The chain must be read to its end even when its content is ignored, or
            // the next record type would be read from the middle of it.
            while (block != nullptr) {
                if (DGifGetExtensionNext(gif.get(), &block) == GIF_ERROR) {
                    failed = true;
                    break;
                }
            }
            if (failed) {
                break;
            }
            continue;
        }
        if (record != IMAGE_DESC_RECORD_TYPE) {
            continue;
        }
        if (DGifGetImageDesc(gif.get()) == GIF_ERROR) {
            break;
        }
        const GifImageDesc& desc = gif->Image;
        // A frame's own palette wins over the screen's. With neither, the rows are still read but
        // paint nothing, and the frame shows the canvas as it was.
        const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
        const int fw = desc.Width;
        const int fh = desc.Height;
        if (fw <= 0 || fh <= 0 || fw > 65535 || fh > 65535) {
            break;
        }
        // Must be taken before any row is painted, since DISPOSE_PREVIOUS later brings back the
        // canvas as it stood before this frame. For other disposal modes the copy is skipped.
        const Image previous = control.DisposalMode == DISPOSE_PREVIOUS ? canvas : Image();
        line.resize(static_cast<std::size_t>(fw));

        // Row order: straight, or the four interlace passes.
        static constexpr int PassStart[4] = {0, 4, 2, 1};
        // For a frame 10 rows high the passes give rows 0, 8, then 4, then 2, 6, then 1, 3, 5, 7,
        // 9, so each row is filled once.
        static constexpr int PassStep[4] = {8, 8, 4, 2};
        const int passes = desc.Interlace ? 4 : 1;
        bool complete = true;
        int rowsRead = 0;
        for (int pass = 0; pass < passes && complete; ++pass) {
            const int start = desc.Interlace ? PassStart[pass] : 0;
            const int step = desc.Interlace ? PassStep[pass] : 1;
            for (int row = start; row < fh; row += step) {
                // The line is decoded even if it lies off the screen, because the compressed data
                // is sequential and the following rows depend on it being consumed.
                if (DGifGetLine(gif.get(), line.data(), fw) == GIF_ERROR) {
                    complete = false;
                    break;
                }
                ++rowsRead;
                const int y = desc.Top + row;
                if (y < 0 || y >= H || map == nullptr) {
                    continue;
                }
                Color* dst = canvas[static_cast<std::size_t>(y)];
                for (int i = 0; i < fw; ++i) {
                    const int x = desc.Left + i;
                    const int index = line[static_cast<std::size_t>(i)];
                    // Skipped pixels keep what the canvas already shows. That is how transparency
                    // works here, and it also covers columns off the screen and indices beyond the
                    // palette.
                    if (x < 0 || x >= W || index == control.TransparentColor || index >= map->ColorCount) {
                        continue;
                    }
                    const GifColorType& c = map->Colors[index];
                    dst[x] = Color(c.Red, c.Green, c.Blue, 255);
                }
            }
        }
        // A frame cut short keeps the rows it has; one whose data gives no row at all (a damaged
        // code size, say) is no picture.
        if (rowsRead == 0 && !complete) {
            break;
        }
        // Stores a copy, since the canvas goes on to be changed by the disposal below and by the
        // next frame.
        frames.push_back(canvas);
        // After a broken row the position in the stream is no longer known to be at a record
        // boundary, so the partial frame is the last one.
        if (firstOnly || !complete) {
            break;
        }
        // Disposal before the next frame.
        if (control.DisposalMode == DISPOSE_BACKGROUND) {
            // Clears only the frame's own rectangle, cut to the screen. With a screen 100 wide,
            // Left 90 and a frame width of 20, columns 90 to 99 are cleared.
            for (int row = std::max(0, desc.Top); row < std::min(H, desc.Top + fh); ++row) {
                for (int x = std::max(0, desc.Left); x < std::min(W, desc.Left + fw); ++x) {
                    canvas[static_cast<std::size_t>(row)][x] = Color(0u);
                }
            }
        } else if (control.DisposalMode == DISPOSE_PREVIOUS && !previous.isEmpty()) {
            canvas = previous;
        }
        control = GraphicsControlBlock{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
    }
    return frames;
}

// A picture reduced to at most 256 colours.
struct Indexed {
    // One palette index for each pixel, row after row without padding, which PutFrame relies on
    // when it computes row starts.
    std::vector<std::uint8_t> indices;
    std::vector<GifColorType> palette;
    // Index in the palette of the single transparent entry, or NO_TRANSPARENT_COLOR if the picture
    // has no fully transparent colour.
    int transparent = NO_TRANSPARENT_COLOR;
};

// Fills out, which must arrive freshly constructed because the palette is appended to and
// transparent is set only once. Each step runs only if the earlier ones succeeded, and the library
// objects are released at the end on either outcome.
bool Quantise(const Image& image, Indexed& out) {
    liq_attr* attr = liq_attr_create();
    if (!attr) {
        return false;
    }
    liq_set_max_colors(attr, 256);
    liq_image* input =
        liq_image_create_rgba(attr, image.data(), static_cast<int>(image.width()), static_cast<int>(image.height()), 0);
    liq_result* result = nullptr;
    bool ok = input != nullptr && liq_image_quantize(input, attr, &result) == LIQ_OK;
    if (ok) {
        liq_set_dithering_level(result, 1.0f);
        try {
            out.indices.resize(image.pixelCount());
        } catch (const std::bad_alloc&) {
            ok = false;
        }
    }
    ok = ok && liq_write_remapped_image(result, input, out.indices.data(), out.indices.size()) == LIQ_OK;
    if (ok) {
        // Fetched after the remapping, because libimagequant may still adjust the palette while it
        // remaps.
        const liq_palette* palette = liq_get_palette(result);
        // Merges transparent entries, as GIF allows one transparent index per frame. If entries 3
        // and 7 both have alpha 0, transparent becomes 3 and remap[7] becomes 3. Entry 7 stays in
        // the palette unused, so the other indices need no shifting. Partly transparent entries
        // lose their alpha and are written as opaque colours.
        std::vector<std::uint8_t> remap(palette->count);
        for (unsigned i = 0; i < palette->count; ++i) {
            const liq_color& c = palette->entries[i];
            remap[i] = static_cast<std::uint8_t>(i);
            if (c.a == 0) {
                // Every fully transparent entry becomes the one transparent index.
                if (out.transparent == NO_TRANSPARENT_COLOR) {
                    out.transparent = static_cast<int>(i);
                }
                remap[i] = static_cast<std::uint8_t>(out.transparent);
            }
            out.palette.push_back(GifColorType{c.r, c.g, c.b});
        }
        for (std::uint8_t& index : out.indices) {
            index = remap[index];
        }
    }
    if (result) {
        liq_result_destroy(result);
    }
    if (input) {
        liq_image_destroy(input);
    }
    liq_attr_destroy(attr);
    return ok && !out.palette.empty();
}

// Pads the palette with black to a power of two, the only sizes a GIF colour table can have: 5
// colours give a table of 8, and 1 colour gives 2. Quantise keeps the palette within 256. The
// caller owns the returned map and must free it; null means the allocation failed.
ColorMapObject* MakeMap(const std::vector<GifColorType>& palette) {
    int size = 2;
    while (size < static_cast<int>(palette.size())) {
        size *= 2;
    }
    std::vector<GifColorType> colours(static_cast<std::size_t>(size), GifColorType{0, 0, 0});
    std::copy(palette.begin(), palette.end(), colours.begin());
    return GifMakeMapObject(size, colours.data());
}

struct EncoderCloser {
    void operator()(GifFileType* gif) const {
        int error = 0;
        EGifCloseFile(gif, &error);
    }
};

// Applies to the image written directly after it, so it has to precede PutFrame. The delay is in
// hundredths of a second.
bool PutControl(GifFileType* gif, int disposal, int delayCentiseconds, int transparent) {
    GraphicsControlBlock control{disposal, false, delayCentiseconds, transparent};
    GifByteType block[4];
    EGifGCBToExtension(&control, block);
    return EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, block) != GIF_ERROR;
}

// Writes one image at the screen's origin. With localMap false the frame relies on the global
// palette, so the screen descriptor must already have carried the same palette.
bool PutFrame(GifFileType* gif, const Image& image, const Indexed& indexed, bool localMap) {
    ColorMapObject* map = localMap ? MakeMap(indexed.palette) : nullptr;
    if (localMap && !map) {
        return false;
    }
    const bool ok = EGifPutImageDesc(gif, 0, 0, static_cast<int>(image.width()), static_cast<int>(image.height()),
                                     false, map) != GIF_ERROR;
    if (map) {
        // giflib made its own copy of the map for the descriptor, so ours is freed whether or not
        // the call succeeded.
        GifFreeMapObject(map);
    }
    if (!ok) {
        return false;
    }
    for (std::uint32_t y = 0; y < image.height(); ++y) {
        auto* row = const_cast<GifPixelType*>(indexed.indices.data() + static_cast<std::size_t>(y) * image.width());
        if (EGifPutLine(gif, row, static_cast<int>(image.width())) == GIF_ERROR) {
            return false;
        }
    }
    return true;
}

// GIF stores widths and heights in 16 bits, hence the limit of 65535.
bool Fits(const Image& image) { return !image.isEmpty() && image.width() <= 65535 && image.height() <= 65535; }

// Closes the encoder and reports whether the trailer was written.
bool Finish(std::unique_ptr<GifFileType, EncoderCloser>& gif) {
    int error = 0;
    // The pointer is released before closing, because EGifCloseFile frees the encoder even on
    // failure and EncoderCloser would otherwise free it a second time.
    const bool ok = EGifCloseFile(gif.release(), &error) != GIF_ERROR;
    return ok;
}

} // namespace

Image DecodeGIF(ByteView bytes) {
    std::vector<Image> frames = ReadFrames(bytes, true);
    return frames.empty() ? Image() : std::move(frames.front());
}

std::vector<Image> DecodeGIFFrames(ByteView bytes) { return ReadFrames(bytes, false); }

// Both sizes are zeroed first because ReadFrames leaves them untouched if the data does not open
// as a GIF. The frames themselves are not looked at.
bool ReadGIFSize(ByteView bytes, std::uint32_t& width, std::uint32_t& height) {
    width = 0;
    height = 0;
    ReadFrames(bytes, true, &width, &height);
    return width > 0 && height > 0;
}

Bytes EncodeGIF(const Image& image) {
    Indexed indexed;
    if (!Fits(image) || !Quantise(image, indexed)) {
        return {};
    }
    // Declared before the encoder so that it is destroyed after it: on an early return
    // EncoderCloser still writes the trailer into this buffer.
    Bytes out;
    int error = 0;
    std::unique_ptr<GifFileType, EncoderCloser> gif(EGifOpen(&out, WriteGif, &error));
    if (!gif) {
        return {};
    }
    // Selects GIF89a, the version that has control extensions. It must be set before the screen
    // descriptor, which writes the version into the header.
    EGifSetGifVersion(gif.get(), true);
    ColorMapObject* map = MakeMap(indexed.palette);
    if (!map) {
        return {};
    }
    const bool screen = EGifPutScreenDesc(gif.get(), static_cast<int>(image.width()), static_cast<int>(image.height()),
                                          8, 0, map) != GIF_ERROR;
    GifFreeMapObject(map);
    if (!screen) {
        return {};
    }
    if (indexed.transparent != NO_TRANSPARENT_COLOR &&
        !PutControl(gif.get(), DISPOSAL_UNSPECIFIED, 0, indexed.transparent)) {
        return {};
    }
    if (!PutFrame(gif.get(), image, indexed, false) || !Finish(gif)) {
        return {};
    }
    return out;
}

// The screen takes the largest width and the largest height found among the frames, and smaller
// frames sit in its top left corner. One frame that does not fit or cannot be quantised makes the
// whole result empty.
Bytes EncodeAnimatedGIF(const std::vector<Image>& frames, std::uint32_t delayMs) {
    if (frames.empty()) {
        return {};
    }
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    for (const Image& frame : frames) {
        if (!Fits(frame)) {
            return {};
        }
        width = std::max(width, frame.width());
        height = std::max(height, frame.height());
    }
    Bytes out;
    int error = 0;
    std::unique_ptr<GifFileType, EncoderCloser> gif(EGifOpen(&out, WriteGif, &error));
    if (!gif) {
        return {};
    }
    EGifSetGifVersion(gif.get(), true);
    if (EGifPutScreenDesc(gif.get(), static_cast<int>(width), static_cast<int>(height), 8, 0, nullptr) == GIF_ERROR) {
        return {};
    }
    // Loop forever (application extension "NETSCAPE2.0", sub-block 1, count 0).
    static const GifByteType loop[3] = {1, 0, 0};
    if (EGifPutExtensionLeader(gif.get(), APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
        EGifPutExtensionBlock(gif.get(), 11, "NETSCAPE2.0") == GIF_ERROR ||
        EGifPutExtensionBlock(gif.get(), 3, loop) == GIF_ERROR || EGifPutExtensionTrailer(gif.get()) == GIF_ERROR) {
        return {};
    }
    // Milliseconds become hundredths, rounded down: 125 gives 12, and anything under 10 gives 0.
    // The cap is the 16-bit delay field.
    const int delay = static_cast<int>(std::min<std::uint32_t>(delayMs / 10, 65535));
    for (const Image& frame : frames) {
        Indexed indexed;
        if (!Quantise(frame, indexed)) {
            return {};
        }
        // Clearing after each frame keeps a larger or opaque earlier frame from showing behind a
        // smaller or transparent one. Each frame brings its own palette, as the screen descriptor
        // was written without one.
        if (!PutControl(gif.get(), DISPOSE_BACKGROUND, delay, indexed.transparent) ||
            !PutFrame(gif.get(), frame, indexed, true)) {
            return {};
        }
    }
    if (!Finish(gif)) {
        return {};
    }
    return out;
}

} // namespace orb::codec
