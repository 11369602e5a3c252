// The Ogg Vorbis reader reserves room for the samples a stream declares (the granule position
// of its last page) only as far as a file of its size can hold them: a tiny file that declares
// a long stream must not make it allocate hundreds of megabytes. The test program counts the
// largest single allocation made while the file is read.

#include <atomic>
#include <cstdlib>
#include <new>

#include "Audio/Wave/OggVorbisReader.hpp"
#include "WaveTestSupport.hpp"

namespace {
std::atomic<std::size_t> g_largest{0};

void* Allocate(std::size_t size) {
    std::size_t seen = g_largest.load();
    while (size > seen && !g_largest.compare_exchange_weak(seen, size)) {
    }
    if (void* p = std::malloc(size ? size : 1)) {
        return p;
    }
    throw std::bad_alloc();
}
} // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

using namespace wavetest;

namespace {

// The CRC of an Ogg page (polynomial 0x04C11DB7, no reflection, computed with its CRC field 0).
uint32_t OggCrc(const uint8_t* page, std::size_t size) {
    uint32_t crc = 0;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= static_cast<uint32_t>(page[i]) << 24;
        for (int bit = 0; bit < 8; ++bit) {
            crc = crc & 0x80000000u ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
        }
    }
    return crc;
}

// Sets the granule position of the file's last page, its CRC made right again.
void DeclareLength(Bytes& file, uint64_t granule) {
    std::size_t last = 0;
    for (std::size_t i = 0; i + 27 <= file.size(); ++i) {
        if (file[i] == 'O' && file[i + 1] == 'g' && file[i + 2] == 'g' && file[i + 3] == 'S') {
            last = i;
        }
    }
    uint8_t* page = file.data() + last;
    for (int i = 0; i < 8; ++i) {
        page[6 + i] = static_cast<uint8_t>(granule >> (8 * i));
    }
    std::size_t size = 27 + page[26];
    for (int i = 0; i < page[26]; ++i) {
        size += page[27 + i];
    }
    for (int i = 0; i < 4; ++i) {
        page[22 + i] = 0;
    }
    const uint32_t crc = OggCrc(page, size);
    for (int i = 0; i < 4; ++i) {
        page[22 + i] = static_cast<uint8_t>(crc >> (8 * i));
    }
}

} // namespace

TEST(OggReservation, ATinyFileDeclaringALongStreamReservesLittle) {
    TempFolder folder;
    // Two seconds of noise: a few pages of sound (a single one, libvorbisfile does not believe).
    ASSERT_TRUE(Shell("sox -D -n -r 8000 -c 1 -b 16 " + Quote(folder.file("short.wav")) + " synth 2 whitenoise vol 0.5"));
    ASSERT_TRUE(Shell("oggenc -Q -o " + Quote(folder.file("short.ogg")) + " " + Quote(folder.file("short.wav"))));
    Bytes file = ReadBytes(folder.file("short.ogg"));
    ASSERT_LT(file.size(), 32768u);
    DeclareLength(file, uint64_t{1} << 30);
    WriteBytes(folder.file("long.ogg"), file);

    g_largest = 0;
    const orb::Wave wave = orb::ReadOggVorbis(folder.wfile("long.ogg"));
    const std::size_t largest = g_largest;
    EXPECT_LE(largest, file.size() * 32 * sizeof(orb::WaveSample) + 65536) << "for a file of " << file.size()
                                                                            << " bytes";
    // The samples really there are decoded all the same.
    EXPECT_GE(wave.size(), 16000u);
    EXPECT_LE(wave.size(), 17000u);
}

TEST(OggReservation, AnHonestFileIsReservedWhole) {
    TempFolder folder;
    ASSERT_TRUE(Shell("sox -D -n -r 22050 -c 2 -b 16 " + Quote(folder.file("tone.wav")) + " synth 2 sine 300"));
    ASSERT_TRUE(Shell("oggenc -Q -o " + Quote(folder.file("tone.ogg")) + " " + Quote(folder.file("tone.wav"))));
    g_largest = 0;
    const orb::Wave wave = orb::ReadOggVorbis(folder.wfile("tone.ogg"));
    ASSERT_EQ(wave.size(), 44100u);
    // One allocation of the whole length: the buffer never had to grow past it.
    EXPECT_EQ(g_largest.load(), 44100u * sizeof(orb::WaveSample));
}
