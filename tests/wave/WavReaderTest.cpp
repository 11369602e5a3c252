// The WAV reader on files built byte by byte, with expected samples worked out by hand.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "Audio/Wave/ByteSource.hpp"
#include "Audio/Wave/WavReader.hpp"
#include "WaveTestSupport.hpp"
#include "support/CommandOutput.hpp"

using namespace wavetest;
using orb::Wave;
using orb::WaveSample;

namespace {

// The source is given a pointer into the caller's bytes. A temporary from WavBuilder is fine as
// argument, because it lives until the full expression ends.
Wave Decode(const Bytes& bytes) {
    orb::MemoryByteSource source(bytes.data(), bytes.size());
    return orb::ReadWav(source);
}

Bytes FloatBytes(std::initializer_list<float> values) {
    Bytes b;
    for (float v : values)
        PutF32(b, v);
    return b;
}

Bytes S16Bytes(std::initializer_list<int16_t> values) {
    Bytes b;
    // The cast keeps the two's complement bits: -2 becomes 0xFFFE.
    for (int16_t v : values)
        PutU16(b, static_cast<uint16_t>(v));
    return b;
}

} // namespace

// One sample layout: a format tag (1 is integer PCM, 3 is IEEE float), the raw contents of the
// data chunk, and the samples they must become. A mono value is expected in both left and right.
struct ConversionCase {
    const char* name;
    uint16_t tag;
    uint16_t channels;
    uint16_t bits;
    Bytes data;
    std::vector<WaveSample> expected;
};

void ExpectSamples(const Wave& wave, const ConversionCase& c) {
    EXPECT_EQ(wave.samplingRate(), 8000u);
    // Fatal on purpose: with fewer samples than expected, the loop below would index past the end
    // of the wave.
    ASSERT_EQ(wave.size(), c.expected.size());
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
        EXPECT_EQ(wave[i].left, c.expected[i].left) << "sample " << i;
        EXPECT_EQ(wave[i].right, c.expected[i].right) << "sample " << i;
    }
}

class WavConversion : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(WavConversion, GivesTheSamplesOfTheTable) {
    const ConversionCase& c = GetParam();
    // The rate is fixed at 8000, the value ExpectSamples checks.
    ExpectSamples(Decode(WavBuilder().fmt(c.tag, c.channels, 8000, c.bits).data(c.data).bytes()), c);
}

// The same table with the extensible format chunk, its subformat the plain tag.
TEST_P(WavConversion, ExtensibleGivesTheSamplesOfTheTable) {
    const ConversionCase& c = GetParam();
    ExpectSamples(Decode(WavBuilder().fmtExtensible(c.tag, c.channels, 8000, c.bits).data(c.data).bytes()), c);
}

// Not-a-number fails every ordered comparison, so clamping to a range does not settle its result;
// the table expects silence.
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// An 8-bit value v becomes (v - 128) * 256: 255 gives 32512 and 0 gives -32768. A float is
// multiplied by 32767 and truncated: 0.5 gives 16383.5, hence 16383. The partial frame row has 6
// bytes at 4 per frame, so one sample remains. The name becomes part of the test's name, so it
// must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Layouts, WavConversion,
    ::testing::Values(
        ConversionCase{
            "U8Mono", 1, 1, 8, {0, 128, 255, 1}, {{-32768, -32768}, {0, 0}, {32512, 32512}, {-32512, -32512}}},
        ConversionCase{"U8Stereo", 1, 2, 8, {0, 255, 128, 129}, {{-32768, 32512}, {0, 256}}},
        ConversionCase{"S16Mono", 1, 1, 16, S16Bytes({-32768, 32767, 5}), {{-32768, -32768}, {32767, 32767}, {5, 5}}},
        ConversionCase{"S16Stereo", 1, 2, 16, S16Bytes({1, -2, 32767, -32768}), {{1, -2}, {32767, -32768}}},
        ConversionCase{
            "F32Mono", 3, 1, 32, FloatBytes({0.5f, -1.0f, 1.0f}), {{16383, 16383}, {-32767, -32767}, {32767, 32767}}},
        ConversionCase{"F32Stereo", 3, 2, 32, FloatBytes({0.25f, -0.25f, 0.0f, 0.99999f}), {{8191, -8191}, {0, 32766}}},
        // Out of range: held at the 16-bit limits rather than wrapped around.
        ConversionCase{
            "F32OutOfRange", 3, 2, 32, FloatBytes({1.5f, -1.5f, 1e30f, -1e30f}), {{32767, -32768}, {32767, -32768}}},
        ConversionCase{"F32NotANumber", 3, 1, 32, FloatBytes({kNaN}), {{0, 0}}},
        // A trailing partial frame is not a sample.
        ConversionCase{"S16StereoPartialFrame", 1, 2, 16, Bytes{1, 0, 2, 0, 3, 0}, {{1, 2}}}),
    [](const auto& info) { return std::string(info.param.name); });

struct RejectCase {
    const char* name;
    Bytes file;
};

class WavRejected : public ::testing::TestWithParam<RejectCase> {};

// Rejection shows as an empty wave, with no exception to catch.
TEST_P(WavRejected, GivesAnEmptyWave) { EXPECT_TRUE(Decode(GetParam().file).isEmpty()); }

// Eight bytes: as 16-bit stereo they are the two samples {1, 2} and {3, 4}.
const Bytes kTwoSamples = S16Bytes({1, 2, 3, 4});

// Most rows spoil one thing in a file that would otherwise be read. Bytes 0 and 8 begin the RIFF
// and WAVE ids, and byte 16 is the low byte of the format chunk's size, after the 12-byte file
// header and the 4-byte chunk id; 200 there claims more than the file holds. Width and tag are
// judged together: 32 bits are fine as float but not as integer. The extensible rows repeat such
// checks through the subformat.
INSTANTIATE_TEST_SUITE_P(
    Damaged, WavRejected,
    ::testing::Values(
        RejectCase{"Empty", {}},
        RejectCase{"NotRiff", [] { Bytes b = WavBuilder().fmt(1, 2, 8000, 16).data(kTwoSamples).bytes(); b[0] = 'X'; return b; }()},
        RejectCase{"NotWave", [] { Bytes b = WavBuilder().fmt(1, 2, 8000, 16).data(kTwoSamples).bytes(); b[8] = 'X'; return b; }()},
        RejectCase{"NoFormatChunk", WavBuilder().data(kTwoSamples).bytes()},
        RejectCase{"DataBeforeFormat", WavBuilder().data(kTwoSamples).fmt(1, 2, 8000, 16).bytes()},
        RejectCase{"NoDataChunk", WavBuilder().fmt(1, 2, 8000, 16).chunk("LIST", {1, 2, 3, 4}).bytes()},
        RejectCase{"ZeroChannels", WavBuilder().fmt(1, 0, 8000, 16).data(kTwoSamples).bytes()},
        RejectCase{"FourBits", WavBuilder().fmt(1, 2, 8000, 4).data(kTwoSamples).bytes()},
        RejectCase{"ZeroBits", WavBuilder().fmt(1, 1, 8000, 0).data(kTwoSamples).bytes()},
        RejectCase{"ThreeChannels", WavBuilder().fmt(1, 3, 8000, 16).data(S16Bytes({1, 2, 3})).bytes()},
        RejectCase{"TwentyFourBits", WavBuilder().fmt(1, 2, 8000, 24).data(Bytes(12, 1)).bytes()},
        RejectCase{"IntegerThirtyTwoBits", WavBuilder().fmt(1, 2, 8000, 32).data(Bytes(16, 1)).bytes()},
        RejectCase{"FormatChunkTooShort", WavBuilder().chunk("fmt ", Bytes(14, 1)).data(kTwoSamples).bytes()},
        RejectCase{"FormatChunkPastTheEnd", [] { Bytes b = WavBuilder().fmt(1, 2, 8000, 16).bytes(); b[16] = 200; return b; }()},
        RejectCase{"SkippedChunkPastTheEnd", WavBuilder().fmt(1, 2, 8000, 16).chunk("LIST", {1, 2}, 0xFFFFFFFF).data(kTwoSamples).bytes()},
        RejectCase{"ExtensibleSixChannels", WavBuilder().fmtExtensible(1, 6, 8000, 16).data(Bytes(24, 1)).bytes()},
        RejectCase{"ExtensibleThreeChannelsFloat", WavBuilder().fmtExtensible(3, 3, 8000, 32).data(Bytes(24, 1)).bytes()},
        RejectCase{"ExtensibleTwentyFourBits", WavBuilder().fmtExtensible(1, 2, 8000, 24).data(Bytes(12, 1)).bytes()},
        RejectCase{"ExtensibleIntegerThirtyTwoBits", WavBuilder().fmtExtensible(1, 2, 8000, 32).data(Bytes(16, 1)).bytes()},
        RejectCase{"ExtensibleDoubleFloat", WavBuilder().fmtExtensible(3, 1, 8000, 64).data(Bytes(16, 1)).bytes()},
        RejectCase{"ExtensibleAdpcm", WavBuilder().fmtExtensible(2, 2, 8000, 16).data(kTwoSamples).bytes()},
        RejectCase{"ExtensibleExtensibleSubformat", WavBuilder().fmtExtensible(0xFFFE, 2, 8000, 16).data(kTwoSamples).bytes()},
        // Ambisonic B-format: PCM's first bytes, another GUID.
        RejectCase{"ExtensibleAmbisonic", WavBuilder().fmtExtensible(1, 2, 8000, 16, {0x00, 0x00, 0x21, 0x07, 0xD3, 0x11, 0x86, 0x44, 0xC8, 0xC1, 0xCA, 0x00, 0x00, 0x00}).data(kTwoSamples).bytes()},
        RejectCase{"ExtensionTooShort", WavBuilder().fmtExtensible(1, 2, 8000, 16, {}, 10).data(kTwoSamples).bytes()},
        RejectCase{"ExtensibleWithoutExtension", WavBuilder().fmt(0xFFFE, 2, 8000, 16, 18).data(kTwoSamples).bytes()},
        RejectCase{"ExtensibleFormatChunkCutShort", [] { Bytes b = WavBuilder().fmtExtensible(1, 2, 8000, 16).bytes(); b.resize(b.size() - 4); return b; }()},
        RejectCase{"CutInsideChunkHeader", [] { Bytes b = WavBuilder().fmt(1, 2, 8000, 16).bytes(); b.insert(b.end(), {'d', 'a', 't'}); return b; }()}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WavReader, FormatChunkWithExtensionSizeIsReadLikeSixteenBytes) {
    // The last argument makes the format chunk 18 bytes long: the 16 plain ones and a two-byte
    // extension size.
    const Wave wave = Decode(WavBuilder().fmt(1, 2, 44100, 16, 18).data(kTwoSamples).bytes());
    ASSERT_EQ(wave.size(), 2u);
    EXPECT_EQ(wave.samplingRate(), 44100u);
    EXPECT_EQ(wave[1], (WaveSample{3, 4}));
}

TEST(WavReader, SkipsOtherChunksBeforeAndAfterFormat) {
    // The 0xAA filler would show up as wrong sample values if a skipped chunk were taken for
    // sound.
    const Wave wave = Decode(WavBuilder()
                                 .chunk("JUNK", Bytes(6, 0xAA))
                                 .fmt(1, 2, 8000, 16)
                                 .chunk("fact", {1, 0, 0, 0})
                                 .data(kTwoSamples)
                                 .bytes());
    ASSERT_EQ(wave.size(), 2u);
    EXPECT_EQ(wave[0], (WaveSample{1, 2}));
}

TEST(WavReader, OddChunkFollowedByItsPadByte) {
    // RIFF aligns chunks to even offsets. The pad byte after the three bytes is not counted in the
    // chunk's size, so the reader has to step over it by itself.
    const Wave wave =
        Decode(WavBuilder().fmt(1, 2, 8000, 16).chunk("LIST", {1, 2, 3}, -1, true).data(kTwoSamples).bytes());
    ASSERT_EQ(wave.size(), 2u);
    EXPECT_EQ(wave[1], (WaveSample{3, 4}));
}

TEST(WavReader, OddChunkWrittenWithoutPadByte) {
    // Here the next header follows the three bytes directly. A reader that skipped a pad byte
    // regardless would start one byte late and miss the data chunk.
    const Wave wave =
        Decode(WavBuilder().fmt(1, 2, 8000, 16).chunk("LIST", {1, 2, 3}, -1, false).data(kTwoSamples).bytes());
    ASSERT_EQ(wave.size(), 2u);
    EXPECT_EQ(wave[1], (WaveSample{3, 4}));
}

// The frames of a WAV file as Python's wave module reads them, in hex ("" when it cannot).
std::string PythonWaveFrames(const std::string& path) {
    // The path travels as an argument of its own, so the Python code needs no quoting for it.
    // Error output is dropped, which leaves an empty string when Python cannot read the file.
    const std::string command = "/usr/bin/python3 -c \"import wave,sys; w=wave.open(sys.argv[1]); "
                                "print(w.readframes(w.getnframes()).hex())\" " +
        Quote(path) + " 2>/dev/null";
    std::string out = orbtest::CommandOutput(command);
    // print ends its output with a line break, which would spoil the comparison with Hex.
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) {
        out.pop_back();
    }
    return out;
}

// Gives two lowercase digits per byte, the form of Python's bytes.hex(), so the two strings
// compare directly: 0x2A becomes "2a".
std::string Hex(const Bytes& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (uint8_t b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

// Chunks of odd size before the format or the samples, with the pad byte RIFF asks for and
// without it, where the bytes one past the unpadded end look like a chunk id too (a size whose
// low byte is a printable character). The padded files in the plain format are read by Python's
// wave module as well, which follows the pad rule.
TEST(WavReader, OddChunksWithAndWithoutTheirPadByte) {
    // 16 stereo frames: the data chunk's size is 64, '@'.
    Bytes frames;
    // The values rise from 1000 to 2147 without repeating, so a shift by a byte or a frame shows
    // in the comparison.
    for (int i = 0; i < 32; ++i) {
        PutU16(frames, static_cast<uint16_t>(1000 + 37 * i));
    }
    Bytes silentStart = frames;
    // Clears the first frame. Read one byte late, the header is then the id "ata@" with size 0,
    // which fits into any file; with sound there, the late size would be huge and give the mistake
    // away.
    std::fill(silentStart.begin(), silentStart.begin() + 4, 0);
    // 17 stereo frames: 68 bytes, 'D'.
    Bytes longer = frames;
    // One more frame, {9, 8}, brings the size from 64 to 68.
    longer.insert(longer.end(), {9, 0, 8, 0});

    // One file, the contents of the data chunk it must decode to, and whether Python can confirm
    // the result.
    struct Case {
        std::string name;
        Bytes file;
        Bytes data;
        bool pythonReads; // padded, in a format Python's wave module knows
    };
    const Bytes odd{1, 2, 3};
    std::vector<Case> cases;
    for (const bool pad : {true, false}) {
        const std::string how = pad ? "with pad byte" : "without pad byte";
        // Records a case under the current pad setting. Python is asked only about padded files in
        // the plain format, hence the flag that the extensible case turns off.
        auto add = [&](const std::string& what, const Bytes& file, const Bytes& data, bool plainFormat = true) {
            cases.push_back({what + ", " + how, file, data, pad && plainFormat});
        };
        add("odd chunk, then data sized '@'",
            WavBuilder().fmt(1, 2, 8000, 16).chunk("LIST", odd, -1, pad).data(frames).bytes(), frames);
        add("odd chunk, then data sized '@' starting with silence",
            WavBuilder().fmt(1, 2, 8000, 16).chunk("LIST", odd, -1, pad).data(silentStart).bytes(), silentStart);
        add("odd chunk, then data sized 'D'",
            WavBuilder().fmt(1, 2, 8000, 16).chunk("LIST", odd, -1, pad).data(longer).bytes(), longer);
        // The zeros do for a skipped chunk what the silent start does for the data: read one byte
        // late, the header is "UNKD" with size 0.
        add("odd chunk, then a zero-filled chunk sized 'D', then data",
            WavBuilder().fmt(1, 2, 8000, 16).chunk("LIST", odd, -1, pad).chunk("JUNK", Bytes(68, 0)).data(frames).bytes(),
            frames);
        // An extensible format chunk is 40 bytes long, and 40 is the code of '('.
        add("odd chunk, then an extensible format sized '('",
            WavBuilder().chunk("LIST", odd, -1, pad).fmtExtensible(1, 2, 8000, 16).data(frames).bytes(), frames,
            false);
        // Without pad bytes the two odd lengths add up to an even one, so the data chunk is back
        // at an even offset. Its position alone does not tell that pad bytes were left out.
        add("two odd chunks, then data sized '@'",
            WavBuilder().chunk("JUNK", {7}, -1, pad).fmt(1, 2, 8000, 16).chunk("LIST", odd, -1, pad).data(frames).bytes(),
            frames);
    }
    TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Wave wave = Decode(c.file);
        // Every case is 16-bit stereo, 4 bytes a frame. This check is not fatal, so the loop below
        // is bounded by both sizes.
        EXPECT_EQ(wave.size(), c.data.size() / 4);
        for (std::size_t i = 0; i < wave.size() && i < c.data.size() / 4; ++i) {
            // Puts each value together from its low byte first: 0xE8 and 0x03 make 0x03E8, the
            // 1000 of the first frame.
            const WaveSample expected{static_cast<int16_t>(c.data[4 * i] | c.data[4 * i + 1] << 8),
                                      static_cast<int16_t>(c.data[4 * i + 2] | c.data[4 * i + 3] << 8)};
            ASSERT_EQ(wave[i], expected) << "frame " << i;
        }
        if (c.pythonReads) {
            // Python reads the chunks inside the RIFF chunk's declared size.
            Bytes file = c.file;
            // The RIFF size counts what follows the id and the size field, which take 8 bytes, and
            // is stored low byte first at offset 4.
            const uint32_t riffSize = static_cast<uint32_t>(file.size() - 8);
            for (int i = 0; i < 4; ++i) {
                file[4 + i] = static_cast<uint8_t>(riffSize >> (8 * i));
            }
            const std::string path = folder.file("padded.wav");
            WriteBytes(path, file);
            EXPECT_EQ(PythonWaveFrames(path), Hex(c.data)) << "Python's wave module reads it otherwise";
        }
    }
}

TEST(WavReader, DataSizePastTheEndKeepsTheSamplesThatExist) {
    // The header declares nearly 2 GiB, but just six bytes follow: three mono samples, each copied
    // to both sides.
    const Wave wave = Decode(WavBuilder().fmt(1, 1, 8000, 16).data(S16Bytes({7, 8, 9}), 0x7FFFFFF0).bytes());
    ASSERT_EQ(wave.size(), 3u);
    EXPECT_EQ(wave[2], (WaveSample{9, 9}));
}

TEST(WavReader, EmptyDataChunkGivesAnEmptyWave) {
    // A well-formed file without frames gives the same result as a rejected one.
    EXPECT_TRUE(Decode(WavBuilder().fmt(1, 2, 8000, 16).data({}).bytes()).isEmpty());
}

TEST(WavReader, LargeFileConvertsAcrossReadBlocks) {
    Bytes data;
    for (int i = 0; i < 100000; ++i)
        data.push_back(static_cast<uint8_t>(i * 7));
    const Wave wave = Decode(WavBuilder().fmt(1, 1, 11025, 8).data(data).bytes());
    ASSERT_EQ(wave.size(), data.size());
    // Checks 21 samples spread over the file. At 4999 the byte is 177, so the sample is (177 -
    // 128) * 256 = 12544.
    for (std::size_t i = 0; i < data.size(); i += 4999) {
        const int expected = (data[i] - 128) * 256;
        EXPECT_EQ(wave[i].left, expected);
        EXPECT_EQ(wave[i].right, expected);
    }
}

TEST(FloatToSample16, TruncatesTowardZeroAndHoldsTheRange) {
    struct Case {
        float in;
        int16_t out;
    };
    // 0.00003 * 32767 is about 0.98 and becomes 0 from either side. Full scale is symmetric, so
    // -1.0 gives -32767; -32768 is reached only by values held at the lower limit, such as -1.5 or
    // negative infinity.
    for (const Case& c :
         {Case{0.0f, 0}, Case{0.00003f, 0}, Case{-0.00003f, 0}, Case{0.5f, 16383}, Case{-0.5f, -16383},
          Case{1.0f, 32767}, Case{-1.0f, -32767}, Case{1.5f, 32767}, Case{-1.5f, -32768},
          Case{std::numeric_limits<float>::infinity(), 32767}, Case{-std::numeric_limits<float>::infinity(), -32768}}) {
        EXPECT_EQ(orb::FloatToSample16(c.in), c.out) << "for " << c.in;
    }
}
