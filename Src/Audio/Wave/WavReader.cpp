#include "Audio/Wave/WavReader.hpp"

#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <optional>

namespace orb {

static_assert(std::endian::native == std::endian::little,
              "WAV samples are copied as they are stored: little-endian hosts only");

namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatIeeeFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;
// The extensible format's fields after the first 16 bytes: extension size (22), valid bits,
// channel mask, and a 16-byte subformat GUID whose first two bytes are the plain format tag
// and whose other fourteen are the same for every plain tag.
constexpr uint32_t kExtensibleFormatSize = 40;
constexpr uint8_t kSubformatGuidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                            0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
constexpr std::size_t kConvertBlockBytes = 64 * 1024;

struct ChunkHeader {
    std::array<char, 4> id{};
    uint32_t size = 0;
};

struct FormatChunk {
    uint16_t formatTag = 0;
    uint16_t channels = 0;
    uint32_t samplingRate = 0;
    uint16_t bitsPerSample = 0;
};

enum class Layout { U8Mono, U8Stereo, S16Mono, S16Stereo, F32Mono, F32Stereo };

uint16_t ReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

uint32_t ReadU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
        (static_cast<uint32_t>(p[3]) << 24);
}

bool IdIs(const std::array<char, 4>& id, const char (&name)[5]) {
    return id[0] == name[0] && id[1] == name[1] && id[2] == name[2] && id[3] == name[3];
}

std::optional<ChunkHeader> ReadChunkHeader(ByteSource& source) {
    uint8_t raw[8];
    if (source.read(raw, 8) != 8) {
        return std::nullopt;
    }
    ChunkHeader header;
    for (int i = 0; i < 4; ++i) {
        header.id[i] = static_cast<char>(raw[i]);
    }
    header.size = ReadU32(raw + 4);
    return header;
}

// How many chunks past the one at hand a reading is followed before it is believed.
constexpr int kChunksLookedAhead = 2;

std::optional<ChunkHeader> ChunkHeaderAt(ByteSource& source, uint64_t at) {
    if (at + 8 > source.size() || !source.seek(at)) {
        return std::nullopt;
    }
    return ReadChunkHeader(source);
}

bool IsPrintableId(const ChunkHeader& header) {
    for (char c : header.id) {
        if (static_cast<uint8_t>(c) < 0x20 || static_cast<uint8_t>(c) > 0x7E) {
            return false;
        }
    }
    return true;
}

// Whether a chunk starts at `at` and the file reads on from it as chunks: a printable id, a
// body inside the file, and after it the end of the file or another such chunk, followed at
// most `depth` chunks further. A "data" chunk ends the reading (its size may run past the end).
bool ChunksFollow(ByteSource& source, uint64_t at, int depth) {
    const std::optional<ChunkHeader> header = ChunkHeaderAt(source, at);
    if (!header || !IsPrintableId(*header)) {
        return false;
    }
    if (IdIs(header->id, "data")) {
        return true;
    }
    const uint64_t end = at + 8 + header->size;
    if (end > source.size()) {
        return false;
    }
    if (depth == 0 || end == source.size() || ((header->size & 1u) != 0 && end + 1 == source.size())) {
        return true;
    }
    if ((header->size & 1u) == 0) {
        return ChunksFollow(source, end, depth - 1);
    }
    return ChunksFollow(source, end + 1, depth - 1) || ChunksFollow(source, end, depth - 1);
}

// Whether the chunk at `at` is one the reader looks for.
bool IsFormatOrData(ByteSource& source, uint64_t at) {
    const std::optional<ChunkHeader> header = ChunkHeaderAt(source, at);
    return header && (IdIs(header->id, "fmt ") || IdIs(header->id, "data"));
}

// Where the chunk after one of `size` bytes starting at `body` begins. RIFF pads chunks of odd
// size with a byte; some writers leave it out. The padded position is taken unless the file
// does not read on as chunks from there while it does from the unpadded one. The bytes one past
// an unpadded end often look like a chunk id (the next id's last three letters and the low byte
// of its size), so a format or data chunk found only at the unpadded end decides first.
uint64_t NextChunkPosition(ByteSource& source, uint64_t body, uint32_t size) {
    const uint64_t unpadded = body + size;
    if ((size & 1u) == 0) {
        return unpadded;
    }
    const uint64_t padded = unpadded + 1;
    if (IsFormatOrData(source, unpadded) && !IsFormatOrData(source, padded)) {
        return unpadded;
    }
    if (!ChunksFollow(source, padded, kChunksLookedAhead) && ChunksFollow(source, unpadded, kChunksLookedAhead)) {
        return unpadded;
    }
    return padded;
}

std::optional<Layout> LayoutOf(const FormatChunk& format) {
    const bool mono = format.channels == 1;
    const bool stereo = format.channels == 2;
    switch (format.bitsPerSample) {
    case 8:
        if (mono)
            return Layout::U8Mono;
        if (stereo)
            return Layout::U8Stereo;
        break;
    case 16:
        if (mono)
            return Layout::S16Mono;
        if (stereo)
            return Layout::S16Stereo;
        break;
    case 32:
        if (format.formatTag != kFormatIeeeFloat)
            break;
        if (mono)
            return Layout::F32Mono;
        if (stereo)
            return Layout::F32Stereo;
        break;
    default: break;
    }
    return std::nullopt;
}

// The plain tag an extensible format chunk stands for: PCM or IEEE float, nothing for any
// other subformat or a chunk too short to hold one. `raw` holds the chunk's first 40 bytes.
std::optional<uint16_t> ExtensibleSubformat(const uint8_t* raw) {
    const uint16_t extensionSize = ReadU16(raw + 16);
    if (extensionSize < 22 || std::memcmp(raw + 26, kSubformatGuidTail, sizeof kSubformatGuidTail) != 0) {
        return std::nullopt;
    }
    const uint16_t tag = ReadU16(raw + 24);
    if (tag != kFormatPcm && tag != kFormatIeeeFloat) {
        return std::nullopt;
    }
    return tag;
}

int16_t FromU8(uint8_t byte) { return static_cast<int16_t>((byte - 128) * 256); }

float FloatAt(const uint8_t* p) { return std::bit_cast<float>(ReadU32(p)); }

// Converts `count` whole frames of `layout` from `in` into `out`.
void ConvertFrames(Layout layout, const uint8_t* in, std::size_t count, WaveSample* out) {
    for (std::size_t i = 0; i < count; ++i) {
        WaveSample& s = out[i];
        switch (layout) {
        case Layout::U8Mono: s.left = s.right = FromU8(in[i]); break;
        case Layout::U8Stereo:
            s.left = FromU8(in[2 * i]);
            s.right = FromU8(in[2 * i + 1]);
            break;
        case Layout::S16Mono: s.left = s.right = static_cast<int16_t>(ReadU16(in + 2 * i)); break;
        case Layout::S16Stereo:
            s.left = static_cast<int16_t>(ReadU16(in + 4 * i));
            s.right = static_cast<int16_t>(ReadU16(in + 4 * i + 2));
            break;
        case Layout::F32Mono: s.left = s.right = FloatToSample16(FloatAt(in + 4 * i)); break;
        case Layout::F32Stereo:
            s.left = FloatToSample16(FloatAt(in + 8 * i));
            s.right = FloatToSample16(FloatAt(in + 8 * i + 4));
            break;
        }
    }
}

Wave ReadSamples(ByteSource& source, const FormatChunk& format, uint64_t dataBytes) {
    const std::optional<Layout> layout = LayoutOf(format);
    if (!layout) {
        return {};
    }
    const std::size_t frameBytes = std::size_t{format.channels} * (format.bitsPerSample / 8u);
    const uint64_t count = dataBytes / frameBytes;
    Wave wave(static_cast<std::size_t>(count), format.samplingRate);
    if (count == 0) {
        return wave;
    }
    if (*layout == Layout::S16Stereo) {
        const std::size_t bytes = static_cast<std::size_t>(count) * sizeof(WaveSample);
        if (source.read(wave.data(), bytes) != bytes) {
            return {};
        }
        return wave;
    }
    const std::size_t framesPerBlock = kConvertBlockBytes / frameBytes;
    std::vector<uint8_t> block(framesPerBlock * frameBytes);
    for (std::size_t done = 0; done < count;) {
        const std::size_t frames = std::min<std::size_t>(framesPerBlock, count - done);
        const std::size_t bytes = frames * frameBytes;
        if (source.read(block.data(), bytes) != bytes) {
            return {};
        }
        ConvertFrames(*layout, block.data(), frames, wave.data() + done);
        done += frames;
    }
    return wave;
}

} // namespace

int16_t FloatToSample16(float value) noexcept {
    if (std::isnan(value)) {
        return 0;
    }
    const double scaled = std::trunc(static_cast<double>(value) * 32767.0);
    if (scaled >= 32767.0) {
        return 32767;
    }
    if (scaled <= -32768.0) {
        return -32768;
    }
    return static_cast<int16_t>(scaled);
}

Wave ReadWav(ByteSource& source) {
    uint8_t riff[12];
    if (source.read(riff, 12) != 12 || std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0) {
        return {};
    }
    std::optional<FormatChunk> format;
    for (;;) {
        const std::optional<ChunkHeader> header = ReadChunkHeader(source);
        if (!header) {
            return {}; // the file ended before a "data" chunk
        }
        const uint64_t body = source.position();
        const uint64_t available = source.size() - body;
        if (IdIs(header->id, "fmt ")) {
            uint8_t raw[kExtensibleFormatSize];
            if (header->size < 16 || header->size > available || source.read(raw, 16) != 16) {
                return {};
            }
            FormatChunk f;
            f.formatTag = ReadU16(raw);
            if (f.formatTag == kFormatExtensible) {
                // Read as the plain tag of its subformat; any other subformat is refused.
                std::optional<uint16_t> subformat;
                if (header->size >= kExtensibleFormatSize &&
                    source.read(raw + 16, kExtensibleFormatSize - 16) == kExtensibleFormatSize - 16) {
                    subformat = ExtensibleSubformat(raw);
                }
                if (!subformat) {
                    return {};
                }
                f.formatTag = *subformat;
            }
            f.channels = ReadU16(raw + 2);
            f.samplingRate = ReadU32(raw + 4);
            f.bitsPerSample = ReadU16(raw + 14);
            if (f.channels == 0 || f.bitsPerSample < 8) {
                return {};
            }
            format = f;
        } else if (format && IdIs(header->id, "data")) {
            // A size that runs past the end of the file keeps the samples that are there.
            return ReadSamples(source, *format, std::min<uint64_t>(header->size, available));
        }
        const uint64_t next = NextChunkPosition(source, body, header->size);
        if (next > source.size() || !source.seek(next)) {
            return {};
        }
    }
}

} // namespace orb
