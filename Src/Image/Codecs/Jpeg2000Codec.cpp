// JPEG 2000 in the JP2 container through OpenJPEG, decoding from and encoding into memory.

#include "Image/Codecs/CodecSupport.hpp"

#include <openjpeg.h>

#include <algorithm>

namespace orb::codec {

namespace {

// Converts between JP2 bytes and pictures by giving OpenJPEG a stream whose callbacks work on a
// MemoryFile. Both directions create a codec, set up a stream, run the library's calls in their
// fixed order and stop at the first failure, then release whatever was created. Decoding copies
// separate component planes into interleaved pixels through ToByte, and encoding does the reverse
// with four 8-bit planes. The library's messages are dropped, so the only sign of failure is an
// empty result.
void Quiet(const char*, void*) {}

void Silence(opj_codec_t* codec) {
    opj_set_info_handler(codec, Quiet, nullptr);
    opj_set_warning_handler(codec, Quiet, nullptr);
    opj_set_error_handler(codec, Quiet, nullptr);
}

// A growable memory file that the library reads, writes, skips and seeks in.
struct MemoryFile {
    // Set for decoding, where output stays null; encoding does the opposite. ReadMemory uses this
    // to pick its source.
    const std::uint8_t* input = nullptr;
    Bytes* output = nullptr;
    // Length of the input when decoding, or the furthest position written so far when encoding.
    std::uint64_t size = 0;
    std::uint64_t position = 0;
};

OPJ_SIZE_T ReadMemory(void* buffer, OPJ_SIZE_T count, void* user) {
    auto* file = static_cast<MemoryFile*>(user);
    if (file->position >= file->size) {
        // OpenJPEG expects -1 cast to its size type for the end of the data; a shorter count is a
        // normal partial read. With size 100 and position 90, a request for 64 returns 10, and the
        // next one returns -1.
        return static_cast<OPJ_SIZE_T>(-1);
    }
    const OPJ_SIZE_T n = static_cast<OPJ_SIZE_T>(std::min<std::uint64_t>(count, file->size - file->position));
    const std::uint8_t* source = file->input ? file->input : file->output->data();
    std::memcpy(buffer, source + file->position, n);
    file->position += n;
    return n;
}

OPJ_SIZE_T WriteMemory(void* buffer, OPJ_SIZE_T count, void* user) {
    auto* file = static_cast<MemoryFile*>(user);
    try {
        // Grows only when the write passes the end, because the library also seeks back to fill in
        // box lengths. Writing 8 bytes at position 40 of a 100-byte file replaces bytes 40 to 47
        // and leaves the size at 100.
        if (file->output->size() < file->position + count) {
            file->output->resize(file->position + count);
        }
    } catch (const std::bad_alloc&) {
        return static_cast<OPJ_SIZE_T>(-1);
    }
    std::memcpy(file->output->data() + file->position, buffer, count);
    file->position += count;
    file->size = std::max<std::uint64_t>(file->size, file->position);
    return count;
}

// Moves relative to the current position. From position 10, a count of -4 leads to 6, while -12
// would pass the start and returns -1 without moving. Going past the end is allowed: a later read
// then reports the end, and a later write grows the buffer.
OPJ_OFF_T SkipMemory(OPJ_OFF_T count, void* user) {
    auto* file = static_cast<MemoryFile*>(user);
    if (count < 0 && static_cast<std::uint64_t>(-count) > file->position) {
        return -1;
    }
    file->position = static_cast<std::uint64_t>(static_cast<std::int64_t>(file->position) + count);
    return count;
}

OPJ_BOOL SeekMemory(OPJ_OFF_T position, void* user) {
    auto* file = static_cast<MemoryFile*>(user);
    if (position < 0) {
        return OPJ_FALSE;
    }
    file->position = static_cast<std::uint64_t>(position);
    return OPJ_TRUE;
}

// Returns a stream the caller must destroy, or null. No free function is registered for the user
// data, so the stream only borrows the MemoryFile, which must outlive it.
opj_stream_t* OpenStream(MemoryFile& file, bool input) {
    opj_stream_t* stream = opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, input ? OPJ_TRUE : OPJ_FALSE);
    if (!stream) {
        return nullptr;
    }
    opj_stream_set_user_data(stream, &file, nullptr);
    if (input) {
        // Lets the library know how many bytes are left, so it can check lengths found in the file
        // against it.
        opj_stream_set_user_data_length(stream, file.size);
        opj_stream_set_read_function(stream, ReadMemory);
    } else {
        opj_stream_set_write_function(stream, WriteMemory);
    }
    opj_stream_set_skip_function(stream, SkipMemory);
    opj_stream_set_seek_function(stream, SeekMemory);
    return stream;
}

// Components used for red, green and blue: 0, 1, 2, or component 0 three times for grey
// pictures. Subsampled or offset components, and sizes that differ from the image's, are refused.
bool ChooseComponents(const opj_image_t* image, int (&channels)[3]) {
    if (image->numcomps == 0 || image->x0 != 0 || image->y0 != 0) {
        return false;
    }
    const bool grey = image->numcomps < 3;
    for (int c = 0; c < 3; ++c) {
        channels[c] = grey ? 0 : c;
        const opj_image_comp_t& comp = image->comps[channels[c]];
        // With the image origin at 0 and steps of 1, x1 and y1 are the width and height, so this
        // proves that each plane has one sample per pixel. The precision range keeps the shifts in
        // ToByte valid.
        if (comp.dx != 1 || comp.dy != 1 || comp.x0 != 0 || comp.y0 != 0 || comp.w != image->x1 ||
            comp.h != image->y1 || comp.prec < 1 || comp.prec > 31 || comp.data == nullptr) {
            return false;
        }
    }
    return true;
}

std::uint8_t ToByte(std::int64_t v, std::uint32_t precision, bool isSigned) {
    if (isSigned) {
        // Moves signed samples into the unsigned range: at precision 8, -128 becomes 0 and 127
        // becomes 255.
        v += std::int64_t{1} << (precision - 1);
    }
    if (precision > 8) {
        const std::uint32_t s = precision - 8;
        // Drops the extra bits and rounds by the highest one dropped. A 12-bit 1000 gives 62 + 1 =
        // 63. The largest value, 4095, rounds up to 256, which the clamp brings back to 255.
        v = (v >> s) + ((v >> (s - 1)) & 1);
    }
    return static_cast<std::uint8_t>(std::clamp<std::int64_t>(v, 0, 255));
}

} // namespace

Image DecodeJPEG2000(ByteView bytes) {
    opj_dparameters_t parameters;
    opj_set_default_decoder_parameters(&parameters);
    parameters.decod_format = 1; // JP2

    opj_codec_t* codec = opj_create_decompress(OPJ_CODEC_JP2);
    if (!codec) {
        return {};
    }
    Silence(codec);
    MemoryFile file;
    file.input = bytes.data;
    file.size = bytes.size;
    opj_stream_t* stream = OpenStream(file, true);
    opj_image_t* decoded = nullptr;
    Image image;
    bool ok = stream && opj_setup_decoder(codec, &parameters) && opj_read_header(stream, codec, &decoded) &&
        decoded != nullptr;
    // Refuse pictures larger than the decoders accept before decoding any tile.
    if (ok &&
        (decoded->x1 == 0 || decoded->y1 == 0 ||
         static_cast<std::uint64_t>(decoded->x1) * decoded->y1 > MaxDecodedPixels)) {
        ok = false;
    }
    ok = ok && opj_decode(codec, stream, decoded) && opj_end_decompress(codec, stream);
    if (stream) {
        opj_stream_destroy(stream);
    }
    int channels[3] = {0, 0, 0};
    // The image is allocated only after a full decode and a component check, so on failure the
    // empty image is what gets returned.
    if (ok && ChooseComponents(decoded, channels) && AllocateImage(image, decoded->x1, decoded->y1)) {
        const std::size_t count = image.pixelCount();
        for (int c = 0; c < 3; ++c) {
            const opj_image_comp_t& comp = decoded->comps[channels[c]];
            const OPJ_INT32* src = comp.data;
            // Starts at the channel's byte within the first pixel and steps 4 bytes, weaving one
            // plane into the interleaved pixels.
            std::uint8_t* dst = image.dataAsByte() + c;
            for (std::size_t i = 0; i < count; ++i, dst += 4) {
                *dst = ToByte(src[i], comp.prec, comp.sgnd != 0);
            }
        }
        // Components beyond the first three are not read, so the result is opaque.
        for (Color& pixel : image) {
            pixel.a = 255;
        }
    }
    if (decoded) {
        opj_image_destroy(decoded);
    }
    opj_destroy_codec(codec);
    return image;
}

Bytes EncodeJPEG2000(const Image& image, double rate) {
    if (image.isEmpty()) {
        return {};
    }
    opj_cparameters_t parameters;
    opj_set_default_encoder_parameters(&parameters);
    parameters.tcp_numlayers = 1;
    parameters.cp_disto_alloc = 1;
    // The rate is a compression ratio: 20 asks for about a twentieth of the raw size. Zero or a
    // negative value becomes 0, which sets no size limit.
    parameters.tcp_rates[0] = rate > 0.0 ? static_cast<float>(rate) : 0.0f;
    parameters.cod_format = 1; // JP2
    parameters.tcp_mct = 1;
    // Small pictures get fewer resolution levels: each level halves the side, and the library
    // refuses a level count the picture cannot hold.
    const std::uint32_t shortSide = std::min(image.width(), image.height());
    // For a short side of 5, the shifts give 2, 1 and 0, so the loop ends at 3 levels. A side of 1
    // keeps 1 level, and larger pictures stop at the library's default.
    int levels = 1;
    while (levels < parameters.numresolution && (shortSide >> levels) > 0) {
        ++levels;
    }
    parameters.numresolution = levels;

    opj_image_cmptparm_t components[4];
    std::memset(components, 0, sizeof components);
    for (opj_image_cmptparm_t& comp : components) {
        comp.dx = 1;
        comp.dy = 1;
        comp.w = image.width();
        comp.h = image.height();
        comp.x0 = 0;
        comp.y0 = 0;
        comp.prec = 8;
        comp.sgnd = 0;
    }
    opj_image_t* picture = opj_image_create(4, components, OPJ_CLRSPC_SRGB);
    if (!picture) {
        return {};
    }
    picture->x0 = 0;
    picture->y0 = 0;
    // opj_image_create sizes only the component planes, so the extent of the whole image has to be
    // filled in here.
    picture->x1 = image.width();
    picture->y1 = image.height();
    const std::size_t count = image.pixelCount();
    for (int c = 0; c < 4; ++c) {
        OPJ_INT32* dst = picture->comps[c].data;
        const std::uint8_t* src = image.dataAsByte() + c;
        for (std::size_t i = 0; i < count; ++i, src += 4) {
            dst[i] = *src;
        }
    }

    Bytes out;
    opj_codec_t* codec = opj_create_compress(OPJ_CODEC_JP2);
    bool ok = codec != nullptr;
    if (codec) {
        Silence(codec);
    }
    MemoryFile file;
    file.output = &out;
    opj_stream_t* stream = ok ? OpenStream(file, false) : nullptr;
    // The order is fixed by the library: set up, start, encode, end. Ending also flushes the
    // stream, so file.size is final only after it.
    ok = ok && stream && opj_setup_encoder(codec, &parameters, picture) && opj_start_compress(codec, picture, stream) &&
        opj_encode(codec, stream) && opj_end_compress(codec, stream);
    if (stream) {
        opj_stream_destroy(stream);
    }
    if (codec) {
        opj_destroy_codec(codec);
    }
    opj_image_destroy(picture);
    if (!ok) {
        return {};
    }
    // The furthest position written is the length of the file, even when the last write went back
    // to an earlier box.
    out.resize(file.size);
    return out;
}

} // namespace orb::codec
