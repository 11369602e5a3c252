// Saving and loading whole files: the WAV header bytes, Ogg Vorbis through oggdec and oggenc,
// MP3 made by sox, recognition by content and extension, and failures.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <numbers>

#include "Audio/Wave/CMF.hpp"
#include "Audio/Wave/CMP3.hpp"
#include "Audio/Wave/OggVorbisWriter.hpp"
#include "Audio/Wave/WavWriter.hpp"
#include "Orbel/Text.hpp"
#include "Core/Log/LibraryCredits.hpp"
#include "WaveTestSupport.hpp"

using namespace wavetest;
using orb::AudioFormat;
using orb::Wave;
using orb::WaveSample;

namespace {

// Two sines (left 440 Hz, right 660 Hz) at 0.5 of full scale.
Wave TwoTones(std::size_t count, uint32_t rate) {
    // The two channels get different frequencies, so a writer or reader that swaps left and right
    // cannot pass a comparison.
    Wave wave(count, rate);
    for (std::size_t i = 0; i < count; ++i) {
        // Time in seconds. The cast makes this a floating-point division; in integers t would stay
        // 0 for the whole first second.
        const double t = static_cast<double>(i) / rate;
        // The peaks of ±16384 fit int16_t with room to spare, and the cast drops the fraction
        // towards zero.
        wave[i].left = static_cast<int16_t>(16384 * std::sin(2 * std::numbers::pi * 440 * t));
        wave[i].right = static_cast<int16_t>(16384 * std::sin(2 * std::numbers::pi * 660 * t));
    }
    return wave;
}

// Reads four bytes as a little-endian number: 0x44 0x4E 0 0 gives 0x4E44 = 20036. The top byte is
// widened to unsigned before its shift, since a value of 0x80 or more would otherwise run into the
// sign bit of int. The caller makes sure that at + 3 is inside the buffer.
uint32_t U32At(const Bytes& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

// Runs a shell command and collects its standard output. The exit status is dropped, so a tool
// that fails shows up through missing or unexpected text.
std::string Output(const std::string& command) {
    std::string text;
    // The unique_ptr calls pclose on each way out, which also waits for the command to end.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe)
        return text;
    char buffer[4096];
    // fread returns 0 at the end of the output, which ends the loop; a short block is appended
    // with its real length n.
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe.get()))
        text.append(buffer, n);
    return text;
}

long SoxSampleCount(const std::string& path) {
    // atol turns empty output into 0, so a failed soxi becomes a length mismatch in the caller.
    return std::atol(Output("soxi -s " + Quote(path) + " 2>/dev/null").c_str());
}

// Root mean square of the difference of two sample runs over their common part, one channel.
double RmsDifference(const std::vector<WaveSample>& a, const std::vector<WaveSample>& b, bool left,
                     std::size_t offsetB = 0) {
    double sum = 0;
    std::size_t n = 0;
    // n counts the pairs really compared. With 5 samples in a, 7 in b and offsetB 3, the loop
    // stops after 4 pairs, so callers check the lengths separately.
    for (std::size_t i = 0; i < a.size() && i + offsetB < b.size(); ++i, ++n) {
        // The int16_t operands are promoted to int, so a difference of up to 65535 does not
        // overflow.
        const double d = left ? a[i].left - b[i + offsetB].left : a[i].right - b[i + offsetB].right;
        sum += d * d;
    }
    // Without a common part the result is huge instead of 0, so that comparing against nothing
    // fails the callers' upper bounds.
    return n ? std::sqrt(sum / n) : 1e9;
}

} // namespace

TEST(WaveSave, WavHeaderBytesAreExact) {
    TempFolder folder;
    Wave wave = TwoTones(5000, 44100);
    ASSERT_TRUE(wave.save(folder.wfile("tone.wav")));
    const Bytes file = ReadBytes(folder.file("tone.wav"));
    // 44 header bytes plus 5000 samples of 4 bytes each. The assertion also guards the indexing
    // further down.
    ASSERT_EQ(file.size(), 20044u);
    // The RIFF size leaves out the first eight bytes of the file: 20044 - 8 = 20036.
    EXPECT_EQ(U32At(file, 4), 20036u);
    // The numbers in file order: RIFF size 0x4E44 = 20036, format chunk of 16 bytes, tag 1 for
    // PCM, 2 channels, rate 0xAC44 = 44100, 0x2B110 = 176400 bytes per second (44100 × 4), 4 bytes
    // per sample pair, 16 bits, and data size 0x4E20 = 20000.
    const Bytes expectedHeader = {'R',  'I',  'F', 'F', 0x44, 0x4E, 0x00, 0x00, 'W', 'A',  'V',  'E',  'f',  'm',  't',
                                  ' ',  16,   0,   0,   0,    1,    0,    2,    0,   0x44, 0xAC, 0x00, 0x00, 0x10, 0xB1,
                                  0x02, 0x00, 4,   0,   16,   0,    'd',  'a',  't', 'a',  0x20, 0x4E, 0x00, 0x00};
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 44), expectedHeader);
    // Samples follow as stored: left then right, little-endian.
    EXPECT_EQ(file[44 + 4 * 7], static_cast<uint8_t>(wave[7].left));
    // Sample 7 starts at byte 44 + 28 = 72: left fills 72 and 73, right starts at 74. Going
    // through uint16_t makes the shift work on the bit pattern, whatever the sign.
    EXPECT_EQ(file[45 + 4 * 7], static_cast<uint8_t>(static_cast<uint16_t>(wave[7].left) >> 8));
    EXPECT_EQ(file[46 + 4 * 7], static_cast<uint8_t>(wave[7].right));
}

TEST(WaveSave, WavIsReadBackBySox) {
    TempFolder folder;
    const Wave wave = TwoTones(3000, 32000);
    ASSERT_TRUE(wave.save(folder.wfile("tone.wav"), AudioFormat::WAV));
    // The raw file has no header, so its format is spelled out to match what ReadRawStereo16
    // takes: signed 16-bit, two channels, little-endian.
    ASSERT_TRUE(Shell("sox " + Quote(folder.file("tone.wav")) + " -t raw -e signed-integer -b 16 -c 2 -L " +
                      Quote(folder.file("tone.raw"))));
    EXPECT_EQ(Output("soxi -r " + Quote(folder.file("tone.wav"))), "32000\n");
    // Rate, depth and channel count stay the same, so sox has nothing to convert and the samples
    // must match exactly.
    EXPECT_EQ(ReadRawStereo16(folder.file("tone.raw")), wave.samples());
}

TEST(WaveSave, UnknownExtensionWritesWav) {
    TempFolder folder;
    ASSERT_TRUE(TwoTones(10, 8000).save(folder.wfile("sound.xyz")));
    const Bytes file = ReadBytes(folder.file("sound.xyz"));
    // Header plus ten samples of 4 bytes.
    ASSERT_EQ(file.size(), 44u + 40u);
    EXPECT_EQ(std::string(file.begin(), file.begin() + 4), "RIFF");
}

TEST(WaveSave, ExplicitFormatWinsOverExtension) {
    TempFolder folder;
    // The name asks for WAV and the argument for Ogg Vorbis; the first four bytes tell which one
    // was written.
    ASSERT_TRUE(TwoTones(1000, 8000).save(folder.wfile("a.wav"), AudioFormat::OggVorbis));
    const Bytes file = ReadBytes(folder.file("a.wav"));
    ASSERT_GE(file.size(), 4u);
    EXPECT_EQ(std::string(file.begin(), file.begin() + 4), "OggS");
}

TEST(WaveSave, EmptyWaveIsNotSaved) {
    TempFolder folder;
    // Both ways of being empty are refused: a default wave, and one with a valid rate but no
    // samples.
    EXPECT_FALSE(Wave().save(folder.wfile("empty.wav")));
    EXPECT_FALSE(Wave(0, 44100).save(folder.wfile("empty.ogg")));
    EXPECT_FALSE(std::filesystem::exists(folder.file("empty.wav")));
}

TEST(WaveSave, FailedWritesReportFalse) {
    // /dev/full opens but takes no byte.
    const Wave wave = TwoTones(50000, 44100);
    EXPECT_FALSE(wave.save(L"/dev/full", AudioFormat::WAV));
    EXPECT_FALSE(wave.save(L"/dev/full", AudioFormat::OggVorbis));
}

TEST(WaveSave, UnopenablePathReportsFalse) {
    TempFolder folder;
    const Wave wave = TwoTones(100, 44100);
    // A folder already holds the target name, so no regular file can be put there.
    std::filesystem::create_directories(folder.file("dir.wav"));
    EXPECT_FALSE(wave.save(folder.wfile("dir.wav")));
    std::filesystem::create_directories(folder.file("dir.ogg"));
    EXPECT_FALSE(wave.save(folder.wfile("dir.ogg")));
}

TEST(WaveSave, WavWriterCreatesMissingFolders) {
    TempFolder folder;
    // None of the parent folders exist yet; the save has to make two levels of them. The WAV is
    // then 44 + 10 × 4 = 84 bytes long.
    ASSERT_TRUE(TwoTones(10, 8000).save(folder.wfile("a/b/c.wav")));
    ASSERT_TRUE(TwoTones(10, 8000).save(folder.wfile("d/e/f.ogg")));
    EXPECT_EQ(ReadBytes(folder.file("a/b/c.wav")).size(), 84u);
    EXPECT_FALSE(ReadBytes(folder.file("d/e/f.ogg")).empty());
}

TEST(WaveSave, FormatsWithoutEncoderOnThisPlatformFail) {
    TempFolder folder;
    const Wave wave = TwoTones(100, 44100);
    // Capturing starts afresh for each name, so the message for one format cannot satisfy the
    // check for the next.
    for (const char* name : {"a.mp3", "a.m4a", "a.wma"}) {
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(wave.save(folder.wfile(name))) << name;
        const std::string log = ::testing::internal::GetCapturedStderr();
        // The text searched for means "this platform"; the failure must be explained in the log as
        // well as returned.
        EXPECT_NE(log.find("このプラットフォーム"), std::string::npos) << log;
        EXPECT_FALSE(std::filesystem::exists(folder.file(name)));
    }
}

// The Ogg Vorbis writer, checked with the tools of vorbis-tools.
TEST(WaveOggVorbis, SavedFileDecodesWithOggdecCloseToTheOriginal) {
    TempFolder folder;
    const Wave wave = TwoTones(44100, 44100);
    ASSERT_TRUE(wave.save(folder.wfile("tone.ogg")));
    // Raw output as signed 16-bit little-endian, so that the reference can be read without a WAV
    // parser in between.
    ASSERT_TRUE(Shell("oggdec -Q -R -b 16 -e 0 -s 1 -o " + Quote(folder.file("tone.raw")) + " " +
                      Quote(folder.file("tone.ogg"))));
    const auto decoded = ReadRawStereo16(folder.file("tone.raw"));
    // RmsDifference looks only at the common part, so a stream that lost its end has to be caught
    // here.
    ASSERT_EQ(decoded.size(), wave.size());
    // Quality 0.8 keeps two pure tones at 0.5 of full scale within 1 % of full scale (RMS).
    EXPECT_LT(RmsDifference(wave.samples(), decoded, true), 328.0);
    // The channels are checked apart. If they were swapped, 440 Hz would be compared with 660 Hz
    // and the difference would be about 16384, fifty times the limit.
    EXPECT_LT(RmsDifference(wave.samples(), decoded, false), 328.0);
    // Loading our own file gives what oggdec gives.
    const Wave loaded = Wave::load(folder.wfile("tone.ogg"));
    EXPECT_EQ(loaded.samplingRate(), 44100u);
    // This is exact, unlike the comparison with the source: the loss happens in encoding, and
    // loading must round to the same 16-bit values as oggdec.
    EXPECT_EQ(loaded.samples(), decoded);
}

TEST(WaveOggVorbis, SavedAtQualityEightyLikeOggenc) {
    TempFolder folder;
    const Wave wave = TwoTones(22050, 44100);
    ASSERT_TRUE(wave.save(folder.wfile("ours.ogg")));
    // The same samples go to oggenc as a lossless WAV, so both encoders start from equal input.
    ASSERT_TRUE(wave.save(folder.wfile("source.wav")));
    ASSERT_TRUE(
        Shell("oggenc -Q -q 8 -o " + Quote(folder.file("theirs.ogg")) + " " + Quote(folder.file("source.wav"))));
    // Cuts out the text from the label to the end of its line, so that only this figure is
    // compared and not the rest of the report.
    auto nominal = [](const std::string& info) {
        const auto at = info.find("Nominal bitrate:");
        return at == std::string::npos ? std::string("missing") : info.substr(at, info.find('\n', at) - at);
    };
    const std::string ours = Output("ogginfo " + Quote(folder.file("ours.ogg")));
    const std::string theirs = Output("ogginfo " + Quote(folder.file("theirs.ogg")));
    // The nominal bitrate in the stream header follows from quality, rate and channel count. With
    // the last two equal, it shows that save() encodes at the level of oggenc -q 8 without
    // comparing bytes.
    EXPECT_EQ(nominal(ours), nominal(theirs));
    EXPECT_NE(ours.find("Channels: 2"), std::string::npos);
    EXPECT_NE(ours.find("Rate: 44100"), std::string::npos);
    EXPECT_NE(ours.find("ENCODER="), std::string::npos);
}

TEST(WaveOggVorbis, QualityZeroStillEncodes) {
    TempFolder folder;
    const Wave wave = TwoTones(8000, 22050);
    // The writer is called directly to reach both ends of its quality scale, which save() does not
    // take as an argument in these tests.
    ASSERT_TRUE(orb::WriteOggVorbis(folder.wfile("low.ogg"), wave, 0));
    ASSERT_TRUE(orb::WriteOggVorbis(folder.wfile("high.ogg"), wave, 100));
    EXPECT_EQ(Wave::load(folder.wfile("low.ogg")).size(), wave.size());
    // Both files hold the same number of samples, so the smaller size comes from the quality value
    // taking effect.
    EXPECT_LT(ReadBytes(folder.file("low.ogg")).size(), ReadBytes(folder.file("high.ogg")).size());
}

struct OggCase {
    // Also becomes the end of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    int channels;
    int rate;
};

// Carries the parameter only; the temporary folder is made in the test body.
class OggFromOggenc : public ::testing::TestWithParam<OggCase> {};

TEST_P(OggFromOggenc, LoadsWithTheRightRateAndLength) {
    const OggCase& c = GetParam();
    TempFolder folder;
    const std::string wav = folder.file("source.wav");
    const std::string ogg = folder.file("made.ogg");
    ASSERT_TRUE(Shell("sox -D -n -r " + std::to_string(c.rate) + " -c " + std::to_string(c.channels) + " -b 16 " +
                      Quote(wav) + " synth 0.75 sine 300 sine 500 vol 0.5"));
    ASSERT_TRUE(Shell("oggenc -Q -q 4 -o " + Quote(ogg) + " " + Quote(wav)));
    ASSERT_TRUE(Shell("oggdec -Q -R -b 16 -e 0 -s 1 -o " + Quote(folder.file("ref.raw")) + " " + Quote(ogg)));
    // oggdec keeps the stream's own channel count, so a mono reference has one value per sample
    // and is read as plain bytes, not with ReadRawStereo16.
    const Bytes rawBytes = ReadBytes(folder.file("ref.raw"));

    const Wave wave = Wave::load(folder.wfile("made.ogg"));
    EXPECT_EQ(wave.samplingRate(), static_cast<uint32_t>(c.rate));
    // The length is asked from sox because 0.75 s need not be a whole number of samples: at 22050
    // Hz it would be 16537.5.
    EXPECT_EQ(static_cast<long>(wave.size()), SoxSampleCount(wav));
    // Two bytes per value and one value per channel. This must hold before the loop, which indexes
    // rawBytes without a check.
    ASSERT_EQ(wave.size() * 2 * c.channels, rawBytes.size());
    for (std::size_t i = 0; i < wave.size(); i += 97) {
        // The k-th 16-bit little-endian value of the reference, counted over all channels.
        const auto at = [&](std::size_t k) {
            return static_cast<int16_t>(rawBytes[2 * k] | (rawBytes[2 * k + 1] << 8));
        };
        EXPECT_EQ(wave[i].left, at(i * c.channels)) << i;
        // The last channel of the sample. In stereo that is i * 2 + 1; in mono it is the same
        // value as left, so a mono file must fill both sides.
        EXPECT_EQ(wave[i].right, at(i * c.channels + c.channels - 1)) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Streams, OggFromOggenc,
                         ::testing::Values(OggCase{"Mono22050", 1, 22050}, OggCase{"Stereo44100", 2, 44100},
                                           OggCase{"Stereo48000", 2, 48000}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WaveOggVorbis, OggMadeBySoxLoads) {
    TempFolder folder;
    ASSERT_TRUE(Shell("sox -n -r 32000 -c 2 " + Quote(folder.file("made.ogg")) + " synth 1.25 sine 440 sine 880"));
    const Wave wave = Wave::load(folder.wfile("made.ogg"));
    EXPECT_EQ(wave.samplingRate(), 32000u);
    // 1.25 s × 32000 Hz.
    EXPECT_EQ(wave.size(), 40000u);
}

TEST(WaveOggVorbis, ChainedStreamIsCutWhereTheLayoutChanges) {
    TempFolder folder;
    const std::string a = folder.file("a.ogg"), b = folder.file("b.ogg"), c = folder.file("c.ogg");
    ASSERT_TRUE(TwoTones(10000, 44100).save(folder.wfile("a.ogg")));
    ASSERT_TRUE(TwoTones(7000, 44100).save(folder.wfile("b.ogg")));
    ASSERT_TRUE(TwoTones(5000, 22050).save(folder.wfile("c.ogg")));
    // Same rate as a.ogg but one channel, so that only the channel count differs.
    ASSERT_TRUE(Shell("sox -D -n -r 44100 -c 1 -b 16 " + Quote(folder.file("m.wav")) + " synth 0.1 sine 300"));
    ASSERT_TRUE(Shell("oggenc -Q -o " + Quote(folder.file("m.ogg")) + " " + Quote(folder.file("m.wav"))));

    ASSERT_TRUE(Shell("cat " + Quote(a) + " " + Quote(b) + " > " + Quote(folder.file("ab.ogg"))));
    // Ogg streams joined end to end form a valid chain. Here b has the layout of a again but comes
    // after c, and must still be left out: 10000 samples, not 17000.
    ASSERT_TRUE(Shell("cat " + Quote(a) + " " + Quote(c) + " " + Quote(b) + " > " + Quote(folder.file("acb.ogg"))));
    ASSERT_TRUE(Shell("cat " + Quote(a) + " " + Quote(folder.file("m.ogg")) + " > " + Quote(folder.file("am.ogg"))));

    EXPECT_EQ(Wave::load(folder.wfile("ab.ogg")).size(), 17000u); // same layout: both links
    EXPECT_EQ(Wave::load(folder.wfile("acb.ogg")).size(), 10000u); // rate changes: first link only
    EXPECT_EQ(Wave::load(folder.wfile("am.ogg")).size(), 10000u); // channels change
}

TEST(WaveOggVorbis, MoreThanTwoChannelsGiveAnEmptyWave) {
    TempFolder folder;
    ASSERT_TRUE(Shell("sox -D -n -r 22050 -c 3 -b 16 " + Quote(folder.file("three.wav")) + " synth 0.1 sine 300"));
    ASSERT_TRUE(Shell("oggenc -Q -o " + Quote(folder.file("three.ogg")) + " " + Quote(folder.file("three.wav"))));
    EXPECT_TRUE(Wave::load(folder.wfile("three.ogg")).isEmpty());
}

TEST(WaveOggVorbis, DamagedStreamGivesAnEmptyWave) {
    TempFolder folder;
    // Long enough for recognition and starting with the Ogg mark, but shorter than the 27-byte
    // fixed part of a page header, so the decoder finds no usable page.
    WriteBytes(folder.file("bad.ogg"), Bytes{'O', 'g', 'g', 'S', 0, 2, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9});
    EXPECT_TRUE(Wave::load(folder.wfile("bad.ogg")).isEmpty());
}

// MP3 through the MP3 subsystem (libmpg123), files made by sox (LAME).
struct Mp3Case {
    const char* name;
    int channels;
    int rate;
};

class Mp3FromSox : public ::testing::TestWithParam<Mp3Case> {};

TEST_P(Mp3FromSox, LoadsLikeAnIndependentDecoder) {
    const Mp3Case& c = GetParam();
    TempFolder folder;
    const std::string wav = folder.file("source.wav");
    const std::string mp3 = folder.file("made.mp3");
    ASSERT_TRUE(Shell("sox -D -n -r " + std::to_string(c.rate) + " -c " + std::to_string(c.channels) + " -b 16 " +
                      Quote(wav) + " synth 1 sine 440 sine 660 vol 0.5"));
    // Encoded at a constant 192 kbit/s.
    ASSERT_TRUE(Shell("sox " + Quote(wav) + " -C 192 " + Quote(mp3)));
    // sox decodes MP3 with libmad, a decoder independent of the engine's.
    ASSERT_TRUE(
        Shell("sox " + Quote(mp3) + " -t raw -e signed-integer -b 16 -c 2 -L " + Quote(folder.file("reference.raw"))));
    // The reference was forced to two channels, so the mono case can be read the same way.
    const auto reference = ReadRawStereo16(folder.file("reference.raw"));

    const Wave wave = Wave::load(folder.wfile("made.mp3"));
    EXPECT_EQ(wave.samplingRate(), static_cast<uint32_t>(c.rate));
    // Without gapless information the stream holds the encoder's delay and padding: whole
    // frames of 1152 (or 576) samples, at most three more than the source. libmad leaves
    // out the last frame.
    const std::size_t source = static_cast<std::size_t>(c.rate);
    // Layer III frames hold 1152 samples at 32000 Hz and above, and 576 at the lower rates.
    const std::size_t frame = c.rate >= 32000 ? 1152 : 576;
    EXPECT_EQ(wave.size() % frame, 0u);
    EXPECT_GE(wave.size(), source);
    // At 44100 Hz the limits allow 39 to 41 whole frames, 44928 to 47232 samples.
    EXPECT_LE(wave.size(), source + 3 * frame);
    EXPECT_GE(wave.size(), reference.size());
    EXPECT_LE(wave.size(), reference.size() + frame);
    // Makes sure the RMS check below covers more than half of the sound.
    ASSERT_GT(reference.size(), source / 2);
    // Both decoders agree to rounding.
    EXPECT_LT(RmsDifference(reference, wave.samples(), true), 2.0);
    // No offset is passed, so both decoders must also start at the same sample; a shift would
    // raise the difference far above rounding.
    EXPECT_LT(RmsDifference(reference, wave.samples(), false), 2.0);
    if (c.channels == 1) {
        for (std::size_t i = 0; i < wave.size(); i += 101)
            ASSERT_EQ(wave[i].left, wave[i].right);
    }
}

INSTANTIATE_TEST_SUITE_P(Streams, Mp3FromSox,
                         ::testing::Values(Mp3Case{"Mono22050", 1, 22050}, Mp3Case{"Stereo44100", 2, 44100}),
                         [](const auto& info) { return std::string(info.param.name); });

// Recognition by content first, then by extension.
TEST(WaveLoad, RiffContentNamedMp3IsReadAsWav) {
    TempFolder folder;
    ASSERT_TRUE(TwoTones(100, 8000).save(folder.wfile("a.wav")));
    // Renamed after saving, because saving under .mp3 would choose the MP3 format, which has no
    // encoder here.
    std::filesystem::rename(folder.file("a.wav"), folder.file("a.mp3"));
    EXPECT_EQ(Wave::load(folder.wfile("a.mp3")).size(), 100u);
}

TEST(WaveLoad, OggContentNamedWavIsReadAsOgg) {
    TempFolder folder;
    ASSERT_TRUE(TwoTones(3000, 8000).save(folder.wfile("a.ogg")));
    // Saving straight to a .wav name would have written a WAV, so the mismatch is made by
    // renaming.
    std::filesystem::rename(folder.file("a.ogg"), folder.file("a.wav"));
    EXPECT_EQ(Wave::load(folder.wfile("a.wav")).size(), 3000u);
}

TEST(WaveLoad, FilesShorterThanSixteenBytesAreEmptyWhateverTheirName) {
    TempFolder folder;
    // A correct beginning of a WAV file, but only 15 bytes: the length alone must rule it out, one
    // byte below the limit.
    const Bytes riff = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't'};
    for (const char* name : {"a.wav", "a.ogg", "a.mp3", "a.m4a"}) {
        WriteBytes(folder.file(name), riff);
        EXPECT_TRUE(Wave::load(folder.wfile(name)).isEmpty()) << name;
    }
}

TEST(WaveLoad, UnrecognisedContentAndExtensionGiveEmptyWave) {
    TempFolder folder;
    WriteBytes(folder.file("noise.bin"), Bytes(64, 0x55));
    // The extension leads to the MP3 decoder, but zeros contain no frame sync, so nothing can be
    // decoded.
    WriteBytes(folder.file("noise.mp3"), Bytes(4096, 0x00));
    EXPECT_TRUE(Wave::load(folder.wfile("noise.bin")).isEmpty());
    EXPECT_TRUE(Wave::load(folder.wfile("noise.mp3")).isEmpty());
}

TEST(WaveLoad, AacAndWmaAreNotSupportedHere) {
    TempFolder folder;
    Bytes asf = {0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11, 0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};
    // Padded to 64 bytes to get past the minimum length. The .bin name gives no hint, so this file
    // can be recognised only by its content, while song.m4a has filler content and depends on its
    // extension.
    asf.resize(64, 0);
    WriteBytes(folder.file("song.bin"), asf);
    WriteBytes(folder.file("song.m4a"), Bytes(64, 0x20));
    for (const char* name : {"song.bin", "song.m4a"}) {
        ::testing::internal::CaptureStderr();
        EXPECT_TRUE(Wave::load(folder.wfile(name)).isEmpty());
        const std::string log = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find("このプラットフォーム"), std::string::npos) << log;
    }
}

TEST(WaveLoad, MissingFileIsLogged) {
    TempFolder folder;
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(Wave::load(folder.wfile("missing.wav")).isEmpty());
    const std::string log = ::testing::internal::GetCapturedStderr();
    // The whole path has to appear in the message, not just the file name.
    EXPECT_NE(log.find("Wave::load() : ファイル\"" + folder.file("missing.wav") + "\" を開けませんでした。"),
              std::string::npos)
        << log;
}

TEST(AudioFormatFromExtension, MapsTheKnownExtensions) {
    struct Case {
        const wchar_t* extension;
        AudioFormat format;
    };
    // Extensions come without the dot and match in either case. "wave" checks that the whole text
    // is compared and not just its first three letters.
    for (const Case& c :
         {Case{L"wav", AudioFormat::WAV}, Case{L"WAV", AudioFormat::WAV}, Case{L"ogg", AudioFormat::OggVorbis},
          Case{L"Ogg", AudioFormat::OggVorbis}, Case{L"mp3", AudioFormat::MP3}, Case{L"m4a", AudioFormat::AAC},
          Case{L"wma", AudioFormat::WMA}, Case{L"", AudioFormat::Unknown}, Case{L"xyz", AudioFormat::Unknown},
          Case{L"wave", AudioFormat::Unknown}}) {
        EXPECT_EQ(orb::AudioFormatFromExtension(c.extension), c.format);
    }
}

TEST(AudioCodecSubsystems, Mp3IsAvailableAndSystemCodecsAreNot) {
    orb::CMP3 mp3;
    orb::CMF mf;
    EXPECT_TRUE(mp3.init());
    // CMF reports its absence through the return value, so a caller can go on without it.
    EXPECT_FALSE(mf.init());
}

TEST(AudioCodecSubsystems, Mp3InitNamesTheAudioLibrariesInTheCredits) {
    orb::CMP3 mp3;
    ASSERT_TRUE(mp3.init());
    const auto credits = orb::LibraryCredits();
    // The two Ogg libraries are expected as well, though only the MP3 subsystem is started here.
    for (const wchar_t* name : {L"libmpg123", L"libogg", L"libvorbis"}) {
        const auto found =
            std::find_if(credits.begin(), credits.end(), [&](const orb::LibraryCredit& c) { return c.name == name; });
        // Must stop the test when the name is missing, since found is dereferenced next.
        ASSERT_NE(found, credits.end()) << orb::WideToNarrow(name);
        EXPECT_FALSE(found->version.empty());
    }
}

TEST(WavHeader, RefusesWavesTooLongForTheThirtyTwoBitSizes) {
    // The largest data size with RIFF size = data + 36 still within 32 bits: 4 294 967 256 bytes.
    const auto largest = orb::MakeWavHeader(44100, 1073741814);
    ASSERT_TRUE(largest.has_value());
    EXPECT_EQ(U32At(Bytes(largest->begin(), largest->end()), 40), 4294967256u);
    EXPECT_EQ(U32At(Bytes(largest->begin(), largest->end()), 4), 4294967292u);
    // One sample more makes data + 36 exactly 2^32, which would wrap to 0 in the header.
    EXPECT_FALSE(orb::MakeWavHeader(44100, 1073741815).has_value());
    // 2^40 samples are 2^42 bytes, whose low 32 bits are all 0. A limit check done in 32 bits
    // would let this through.
    EXPECT_FALSE(orb::MakeWavHeader(44100, std::size_t{1} << 40).has_value());
}
