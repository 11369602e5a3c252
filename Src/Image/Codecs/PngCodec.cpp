// PNG through libpng: reading with expansion to 8-bit RGBA (gamma-corrected only when the
// file has a gAMA chunk) and writing 8-bit RGBA with a chosen row-filter set. Every libpng
// sequence runs under its error handler, so a library error returns to the codec.

#include "Image/Codecs/CodecSupport.hpp"

#include <png.h>

#include <csetjmp>

namespace orb::codec {

namespace {

// Reads PNG data into 8-bit RGBA pictures and writes them back, with libpng fed by memory
// callbacks. A library error makes JumpOnError jump to the setjmp in ReadGuarded or WriteGuarded,
// which then returns false. The public functions own the libpng structures and the state objects,
// so these survive the jump and are released afterwards. Decoding checks the signature itself and
// starts libpng after it.
struct ReadSource {
    ByteView bytes;
    std::size_t position = 0;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t count) {
    auto* source = static_cast<ReadSource*>(png_get_io_ptr(png));
    // libpng expects exactly count bytes or an error. png_error does not return, so the copy below
    // runs only when enough data is left.
    if (source->bytes.available(source->position) < count) {
        png_error(png, "unexpected end of data");
    }
    std::memcpy(out, source->bytes.data + source->position, count);
    source->position += count;
}

// Everything that must outlive a jump out of libpng lives here, outside the guarded frame.
struct ReadState {
    ReadSource source;
    Image image;
    std::vector<png_bytep> rows;
    bool allocated = false;
};

void SilentWarning(png_structp, png_const_charp) {}

// libpng requires that its error handler does not return. The value 1 makes setjmp return
// non-zero, which selects the failure branch.
[[noreturn]] void JumpOnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// Returns true when the whole picture was read. No C++ object with a destructor is created in
// this frame after setjmp.
bool ReadGuarded(png_structp png, png_infop info, ReadState* state) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_set_read_fn(png, &state->source, ReadFromMemory);
    // DecodePNG has already checked these 8 bytes and set the source position to 8; the two must
    // agree, or libpng would look for the signature in the wrong place.
    png_set_sig_bytes(png, 8);
    png_read_info(png, info);

    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int bitDepth = 0;
    int colourType = 0;
    png_get_IHDR(png, info, &width, &height, &bitDepth, &colourType, nullptr, nullptr, nullptr);

    // The requests from here to png_read_update_info turn each PNG format into four 8-bit
    // channels. A 4-bit palette file, for example, is unpacked, expanded to RGB and given alpha.
    if (colourType == PNG_COLOR_TYPE_PALETTE) {
        png_set_palette_to_rgb(png);
    }
    if (png_get_valid(png, info, PNG_INFO_tRNS)) {
        png_set_tRNS_to_alpha(png);
    }
    if (colourType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) {
        png_set_expand_gray_1_2_4_to_8(png);
    }
    if (bitDepth == 16) {
        png_set_scale_16(png);
    }
    if (bitDepth < 8) {
        png_set_packing(png);
    }
    if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA) {
        png_set_gray_to_rgb(png);
    }
    // Affects only pictures that still have no alpha at this point; alpha from the file or from
    // tRNS is kept.
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);

    double fileGamma = 0.0;
    if (png_get_gAMA(png, info, &fileGamma)) {
        // A file gamma of 0.45455 times 2.2 is about 1 and leaves the samples nearly unchanged,
        // while a linear file with 1.0 is brightened.
        png_set_gamma(png, 2.2, fileGamma);
    }
    // Puts the requested conversions into effect, so it must follow all of them and precede the
    // layout check.
    png_read_update_info(png, info);
    // The rows point straight into the image at 4 bytes a pixel, so any wider layout would write
    // past their ends.
    if (png_get_channels(png, info) != 4 || png_get_bit_depth(png, info) != 8) {
        return false;
    }
    if (!AllocateImage(state->image, width, height)) {
        return false;
    }
    state->rows.resize(height);
    for (png_uint_32 i = 0; i < height; ++i) {
        state->rows[i] = reinterpret_cast<png_bytep>(state->image[i]);
    }
    png_read_image(png, state->rows.data());
    // Reads the chunks after the pixels. An error here also jumps, so a file cut off before its
    // end is refused as a whole.
    png_read_end(png, nullptr);
    return true;
}

struct WriteState {
    Bytes out;
    const Image* image = nullptr;
    bool failed = false;
};

void WriteToMemory(png_structp png, png_bytep data, png_size_t count) {
    auto* state = static_cast<WriteState*>(png_get_io_ptr(png));
    try {
        state->out.insert(state->out.end(), data, data + count);
    } catch (const std::bad_alloc&) {
        state->failed = true;
        png_error(png, "out of memory");
    }
}

// Has to exist although it does nothing: given a null flush function, libpng would use its
// default, which treats the state pointer as a FILE.
void FlushNothing(png_structp) {}

bool WriteGuarded(png_structp png, png_infop info, WriteState* state, std::uint32_t filterMask) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    const Image& image = *state->image;
    png_set_write_fn(png, state, WriteToMemory, FlushNothing);
    png_set_IHDR(png, info, image.width(), image.height(), 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Bits outside libpng's filter flags are dropped, and a mask of 0 selects no filtering.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, static_cast<int>(filterMask & PNG_ALL_FILTERS));
    png_write_info(png, info);
    for (std::uint32_t y = 0; y < image.height(); ++y) {
        png_write_row(png, reinterpret_cast<png_const_bytep>(image[y]));
    }
    png_write_end(png, info);
    return true;
}

} // namespace

Image DecodePNG(ByteView bytes) {
    // The length is tested first because the comparison reads 8 bytes.
    if (bytes.size < 8 || png_sig_cmp(bytes.data, 0, 8) != 0) {
        return {};
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, JumpOnError, SilentWarning);
    if (!png) {
        return {};
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return {};
    }
    // A picture larger than the decoders accept is refused before any row is allocated.
    png_set_user_limits(png, 0x7FFFFFFF, 0x7FFFFFFF);
    // Limits the memory libpng may take for a single chunk to 64 MiB, whatever length the file
    // states.
    png_set_chunk_malloc_max(png, 64u * 1024u * 1024u);

    ReadState state;
    state.source.bytes = bytes;
    state.source.position = 8;
    const bool ok = ReadGuarded(png, info, &state);
    png_destroy_read_struct(&png, &info, nullptr);
    if (!ok) {
        return {};
    }
    // A member is not moved implicitly on return, so without std::move the pixels would be copied.
    return std::move(state.image);
}

Bytes EncodePNG(const Image& image, std::uint32_t filterMask) {
    // PNG limits each side to 2^31 - 1.
    if (image.isEmpty() || image.width() > 0x7FFFFFFF || image.height() > 0x7FFFFFFF) {
        return {};
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, JumpOnError, SilentWarning);
    if (!png) {
        return {};
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return {};
    }
    WriteState state;
    state.image = &image;
    const bool ok = WriteGuarded(png, info, &state, filterMask);
    png_destroy_write_struct(&png, &info);
    if (!ok || state.failed) {
        return {};
    }
    return std::move(state.out);
}

} // namespace orb::codec
