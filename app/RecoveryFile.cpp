/*
 * Packs a picture and the path of its file into one PNG and reads both back. Writing splices a
 * chunk with its own checksum in front of the end chunk, puts the bytes in a temporary file and
 * renames that over the old copy. Reading decodes the picture through the image library and walks
 * the chunks separately to find the path.
 */
#include "RecoveryFile.hpp"

#include "Orbel/Text.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

namespace tessel {

namespace {

constexpr char kSourceChunk[4] = {'p', 'a', 'T', 'h'};
constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::size_t kEndChunkBytes = 12; // length, "IEND", its CRC

std::uint32_t Crc32(const std::uint8_t* bytes, std::size_t count, std::uint32_t crc = 0) {
    crc = ~crc;
    for (std::size_t i = 0; i < count; ++i) {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit) {
            // 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the
            // polynomial is applied without a branch.
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

void PutBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

std::uint32_t BigEndianAt(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) |
        (std::uint32_t{bytes[at + 2]} << 8) | bytes[at + 3];
}

// The encoded picture with the source chunk inserted before IEND; empty when the encoding
// is not a PNG ending in IEND.
std::vector<std::uint8_t> WithSourceChunk(std::vector<std::uint8_t> png, const std::string& source) {
    if (png.size() < sizeof kPngSignature + kEndChunkBytes ||
        !std::equal(std::begin(kPngSignature), std::end(kPngSignature), png.begin())) {
        return {};
    }
    // IEND carries no data, so it fills exactly the last 12 bytes, with its type 4 bytes in.
    const std::size_t end = png.size() - kEndChunkBytes;
    if (png[end + 4] != 'I' || png[end + 5] != 'E' || png[end + 6] != 'N' || png[end + 7] != 'D') {
        return {};
    }
    std::vector<std::uint8_t> chunk;
    PutBigEndian(chunk, static_cast<std::uint32_t>(source.size()));
    chunk.insert(chunk.end(), std::begin(kSourceChunk), std::end(kSourceChunk));
    chunk.insert(chunk.end(), source.begin(), source.end());
    // The CRC covers the type and the data but not the length: with a 10-byte path the chunk holds
    // 18 bytes here, and 14 of them are summed.
    PutBigEndian(chunk, Crc32(chunk.data() + 4, chunk.size() - 4));
    png.insert(png.begin() + static_cast<std::ptrdiff_t>(end), chunk.begin(), chunk.end());
    return png;
}

bool WriteAll(int fd, const std::vector<std::uint8_t>& bytes) {
    std::size_t done = 0;
    // write() may take only part of the bytes, so each round goes on from `done`; a call
    // interrupted by a signal is repeated.
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

bool WriteRecoveryFile(const std::string& path, const std::string& temporary, const orb::Image& picture,
                       const std::string& source) {
    const std::vector<std::uint8_t> bytes = WithSourceChunk(picture.encodePNG(), source);
    if (bytes.empty()) {
        return false;
    }
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        return false;
    }
    // The flush comes before the rename; otherwise a crash could leave `path` naming a file whose
    // data never reached the disk.
    const bool written = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    // Closed even after a failed write, so the descriptor does not leak; the result counts because
    // some file systems report write errors only here.
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || ::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

std::string ReadRecoverySource(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    std::size_t at = sizeof kPngSignature;
    while (at + 12 <= bytes.size()) {
        const std::uint32_t length = BigEndianAt(bytes, at);
        // The loop condition keeps this subtraction from wrapping. With 100 bytes and `at` at 8, a
        // chunk may hold up to 80 bytes of data.
        if (length > bytes.size() - at - 12) {
            break;
        }
        const std::uint8_t* type = bytes.data() + at + 4;
        // A chunk of the right type with a wrong CRC is passed over like a foreign one, and the
        // walk goes on.
        if (std::equal(type, type + 4, std::begin(kSourceChunk)) &&
            Crc32(type, length + 4) == BigEndianAt(bytes, at + 8 + length)) {
            return std::string(reinterpret_cast<const char*>(type + 4), length);
        }
        at += 12 + static_cast<std::size_t>(length);
    }
    return {};
}

RecoveredWork ReadRecoveryFile(const std::string& path) {
    RecoveredWork work;
    work.picture = orb::Image::load(orb::NarrowToWide(path));
    if (!work.picture.isEmpty()) {
        work.source = orb::NarrowToWide(ReadRecoverySource(path));
    }
    return work;
}

} // namespace tessel
