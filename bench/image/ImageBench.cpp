// Pixel operations on a 4096 × 4096 picture; decoding and encoding of a 2048 × 2048 picture in
// each built-in format, with stb_image decoding the same BMP and TGA bytes beside ours, and
// the plain-text PPM reader beside a bare scan of the same text.

#include <benchmark/benchmark.h>

#include "Image/Codecs/CodecSupport.hpp"
#include "Orbel/Image.hpp"

#include <stb_image.h>

#include <random>

using namespace orb;

namespace {

// Test pictures are generated from a fixed seed, kept in function statics and fed to the image
// operations, the decoders and the encoders. Decoding benchmarks take their input from Encoded or
// BlockFile before the timed loop starts, so making the input is not measured. Throughput is given
// in bytes of picture memory and not of file size, which lets formats of different density be
// compared. Results go through DoNotOptimize or ClobberMemory so that the compiler cannot drop the
// work.
Image Picture(std::uint32_t side) {
    Image image(side, side);
    std::mt19937 random(7);
    for (std::uint32_t y = 0; y < side; ++y) {
        for (std::uint32_t x = 0; x < side; ++x) {
            // Red and green are ramps that wrap every 256 pixels (x 300 gives 44), blue is noise
            // and alpha mixes both coordinates, so the picture is neither flat nor wholly random.
            image[y][x] = Color(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y),
                                static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(x ^ y));
        }
    }
    return image;
}

// Built on the first call and shared by reference; a benchmark that changes the picture takes its
// own copy.
const Image& Big() {
    static const Image image = Picture(4096);
    return image;
}

// The source for the encoders, and its size also stands for the decoded size in the throughput of
// the decoding benchmarks.
const Image& Medium() {
    static const Image image = Picture(2048);
    return image;
}

// Takes the bytes of one iteration and is called after the loop, when the iteration count is
// final.
void SetBytes(benchmark::State& state, std::size_t bytes) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

void BM_Flip(benchmark::State& state) {
    // A copy, because flip works in place and Big is shared.
    Image image = Big();
    for (auto _ : state) {
        image.flip();
        benchmark::ClobberMemory();
    }
    SetBytes(state, image.memorySize());
}
BENCHMARK(BM_Flip)->Unit(benchmark::kMillisecond);

void BM_Mirror(benchmark::State& state) {
    Image image = Big();
    for (auto _ : state) {
        image.mirror();
        benchmark::ClobberMemory();
    }
    SetBytes(state, image.memorySize());
}
BENCHMARK(BM_Mirror)->Unit(benchmark::kMillisecond);

void BM_ResizedAuto(benchmark::State& state) {
    const auto side = static_cast<std::uint32_t>(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(Big().resized(side, side, Interpolation::Auto));
    }
    // Counts the source's bytes at each target size, so the rates for different sizes share one
    // base.
    SetBytes(state, Big().memorySize());
}
// Two reductions from 4096 and one enlargement; 6000 is not a whole multiple of the source.
BENCHMARK(BM_ResizedAuto)->Arg(1024)->Arg(2048)->Arg(6000)->Unit(benchmark::kMillisecond);

void BM_Halved(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(Big().halved());
    }
    SetBytes(state, Big().memorySize());
}
BENCHMARK(BM_Halved)->Unit(benchmark::kMillisecond);

// The first call encodes all four formats, whichever is asked for. Only the first letter of kind
// is looked at, and a letter other than b, t or p gives the DDS bytes.
const codec::Bytes& Encoded(const char* kind) {
    static const codec::Bytes bmp = codec::EncodeBMP(Medium());
    static const codec::Bytes tga = codec::EncodeTGA(Medium());
    static const codec::Bytes ppm = codec::EncodePPM(Medium());
    static const codec::Bytes dds = codec::EncodeDDS(Medium());
    switch (kind[0]) {
    case 'b': return bmp;
    case 't': return tga;
    case 'p': return ppm;
    default: return dds;
    }
}

// 2048 × 2048 DXT1 / DXT5 data of random blocks.
codec::Bytes BlockFile(const char* fourCC, std::size_t blockBytes) {
    // 128 bytes are the magic and the header; 2048 / 4 = 512 blocks a side follow. At 8 bytes a
    // block that is 2097152 bytes of data, at 16 twice as much.
    codec::Bytes out(128 + 512 * 512 * blockBytes);
    std::memcpy(out.data(), "DDS ", 4);
    // The header's own size, 124, without the four magic bytes; height and width follow at 12 and
    // 16, and the format code is at 84.
    codec::PutU32(out.data() + 4, 124);
    codec::PutU32(out.data() + 12, 2048);
    codec::PutU32(out.data() + 16, 2048);
    std::memcpy(out.data() + 84, fourCC, 4);
    std::mt19937 random(3);
    for (std::size_t i = 128; i < out.size(); ++i) {
        out[i] = static_cast<std::uint8_t>(random());
    }
    return out;
}

// The decoder comes in as a function pointer, so the formats run through the same loop; kind must
// name the format it reads.
void BM_Decode(benchmark::State& state, const char* kind, Image (*decode)(codec::ByteView)) {
    const codec::Bytes& bytes = Encoded(kind);
    for (auto _ : state) {
        benchmark::DoNotOptimize(decode(bytes));
    }
    SetBytes(state, Medium().memorySize());
}
BENCHMARK_CAPTURE(BM_Decode, BMP, "bmp", codec::DecodeBMP)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Decode, TGA, "tga", codec::DecodeTGA)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Decode, PPM, "ppm", codec::DecodePPM)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Decode, DDS, "dds", codec::DecodeDDS)->Unit(benchmark::kMillisecond);

// blockBytes has to match the code: 8 for DXT1, 16 for DXT5. Otherwise the data length would not
// fit the size in the header.
void BM_DecodeBlocks(benchmark::State& state, const char* fourCC, std::size_t blockBytes) {
    const codec::Bytes bytes = BlockFile(fourCC, blockBytes);
    for (auto _ : state) {
        benchmark::DoNotOptimize(codec::DecodeDDS(bytes));
    }
    SetBytes(state, Medium().memorySize());
}
BENCHMARK_CAPTURE(BM_DecodeBlocks, DXT1, "DXT1", 8)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DecodeBlocks, DXT5, "DXT5", 16)->Unit(benchmark::kMillisecond);

// stb_image on the very same bytes (it gives RGBA when asked for 4 channels).
void BM_StbDecode(benchmark::State& state, const char* kind) {
    const codec::Bytes& bytes = Encoded(kind);
    for (auto _ : state) {
        int w = 0;
        int h = 0;
        int n = 0;
        stbi_uc* pixels = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n, 4);
        benchmark::DoNotOptimize(pixels);
        // stb_image allocates the pixels on each call, so they are freed inside the loop and that
        // cost is part of the time.
        stbi_image_free(pixels);
    }
    SetBytes(state, Medium().memorySize());
}
BENCHMARK_CAPTURE(BM_StbDecode, BMP, "bmp")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StbDecode, TGA, "tga")->Unit(benchmark::kMillisecond);

// The least work any P3 reader does: one pass over the text, turning digits into numbers.
void BM_PpmTextScan(benchmark::State& state) {
    const codec::Bytes& bytes = Encoded("ppm");
    for (auto _ : state) {
        std::uint32_t value = 0;
        std::uint32_t sum = 0;
        for (std::uint8_t c : bytes) {
            if (c >= '0' && c <= '9') {
                value = value * 10 + (c - '0');
            } else {
                // A number is added at the first character after it; further separators add 0, as
                // value has been reset. The text "12 7" with a line end gives 19.
                sum += value;
                value = 0;
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    SetBytes(state, Medium().memorySize());
}
BENCHMARK(BM_PpmTextScan)->Unit(benchmark::kMillisecond);

// The output is returned by value and dropped in each iteration, so allocating and freeing it is
// timed as well.
void BM_Encode(benchmark::State& state, codec::Bytes (*encode)(const Image&)) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(encode(Medium()));
    }
    SetBytes(state, Medium().memorySize());
}
BENCHMARK_CAPTURE(BM_Encode, BMP, codec::EncodeBMP)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Encode, TGA, codec::EncodeTGA)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Encode, PPM, codec::EncodePPM)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Encode, DDS, codec::EncodeDDS)->Unit(benchmark::kMillisecond);

// The editor's picture: small enough that the output's memory is reused from one save to the
// next, so the figure is the writer's own work (for a large picture, first touching the fresh
// output memory dominates on some machines).
void BM_EncodeEditorPicture(benchmark::State& state, codec::Bytes (*encode)(const Image&)) {
    // One picture of 16384 pixels, made on the first run and shared by both formats below.
    static const Image picture = Picture(128);
    for (auto _ : state) {
        benchmark::DoNotOptimize(encode(picture));
    }
    SetBytes(state, picture.memorySize());
}
BENCHMARK_CAPTURE(BM_EncodeEditorPicture, PPM, codec::EncodePPM)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_EncodeEditorPicture, BMP, codec::EncodeBMP)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
