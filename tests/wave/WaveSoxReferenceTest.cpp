// WAV files in every supported layout made by sox, loaded with Wave::load and compared with
// sox's own conversion of the same file to 16-bit stereo.

#include <cstdlib>

#include "WaveTestSupport.hpp"

using namespace wavetest;
using orb::Wave;

struct SoxLayout {
    const char* name;
    const char* format; // sox output options
    int tolerance; // largest difference to sox's conversion, in 16-bit steps
};

class WavAgainstSox : public ::testing::TestWithParam<SoxLayout> {};

TEST_P(WavAgainstSox, MatchesSoxConversion) {
    const SoxLayout& layout = GetParam();
    TempFolder folder;
    const std::string wav = folder.file("made.wav");
    const std::string raw = folder.file("reference.raw");
    // A chirp with noise on top, stereo where the layout is stereo (the channels differ).
    const bool stereo = std::string(layout.format).find("-c 2") != std::string::npos;
    const std::string synth = stereo ? "synth 0.5 sine 200-6000 sine 3000-100 synth 0.5 whitenoise amod 50"
                                     : "synth 0.5 sine 200-6000 synth 0.5 whitenoise amod 50";
    ASSERT_TRUE(
        Shell("sox -D -n -r 22050 " + std::string(layout.format) + " " + Quote(wav) + " " + synth + " vol 0.9"));
    ASSERT_TRUE(Shell("sox -D " + Quote(wav) + " -t raw -e signed-integer -b 16 -c 2 -L " + Quote(raw)));

    const auto reference = ReadRawStereo16(raw);
    const Wave wave = Wave::load(folder.wfile("made.wav"));
    EXPECT_EQ(wave.samplingRate(), 22050u);
    ASSERT_EQ(wave.size(), reference.size());
    ASSERT_EQ(wave.size(), 11025u);
    int worst = 0;
    for (std::size_t i = 0; i < wave.size(); ++i) {
        worst =
            std::max({worst, std::abs(wave[i].left - reference[i].left), std::abs(wave[i].right - reference[i].right)});
        if (!stereo) {
            ASSERT_EQ(wave[i].left, wave[i].right) << "sample " << i;
        }
    }
    EXPECT_LE(worst, layout.tolerance);
}

// sox scales floats by 32768 and rounds where the engine takes trunc(x × 32767): up to two
// steps apart near full scale.
INSTANTIATE_TEST_SUITE_P(Layouts, WavAgainstSox,
                         ::testing::Values(SoxLayout{"U8Mono", "-c 1 -b 8 -e unsigned-integer", 0},
                                           SoxLayout{"U8Stereo", "-c 2 -b 8 -e unsigned-integer", 0},
                                           SoxLayout{"S16Mono", "-c 1 -b 16 -e signed-integer", 0},
                                           SoxLayout{"S16Stereo", "-c 2 -b 16 -e signed-integer", 0},
                                           SoxLayout{"F32Mono", "-c 1 -b 32 -e floating-point", 2},
                                           SoxLayout{"F32Stereo", "-c 2 -b 32 -e floating-point", 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// Extensible files (WAVE_FORMAT_EXTENSIBLE) of every layout the plain tags take read exactly
// like the plain file they were made from. sox writes the extensible form only for integer
// samples above 16 bits or more than two channels, so sox makes the plain file and libsndfile's
// sndfile-convert, a second writer, rewrites it in the extensible form.
struct ExtensibleLayout {
    const char* name;
    const char* soxFormat;
    const char* convertOption;
};

class ExtensibleWav : public ::testing::TestWithParam<ExtensibleLayout> {};

TEST_P(ExtensibleWav, ReadsLikeThePlainFile) {
    const ExtensibleLayout& layout = GetParam();
    TempFolder folder;
    const std::string plain = folder.file("plain.wav");
    const std::string extensible = folder.file("extensible.wavex");
    ASSERT_TRUE(Shell("sox -D -n -r 22050 " + std::string(layout.soxFormat) + " " + Quote(plain) +
                      " synth 0.5 sine 200-6000 sine 3000-100 synth 0.5 whitenoise amod 50 vol 0.9"));
    ASSERT_TRUE(Shell("sndfile-convert " + std::string(layout.convertOption) + " " + Quote(plain) + " " +
                      Quote(extensible)));
    const Bytes bytes = ReadBytes(extensible);
    ASSERT_GE(bytes.size(), 22u);
    ASSERT_EQ(bytes[20] | bytes[21] << 8, 0xFFFE) << "sndfile-convert wrote no extensible file";

    const Wave expected = Wave::load(folder.wfile("plain.wav"));
    const Wave wave = Wave::load(folder.wfile("extensible.wavex"));
    ASSERT_EQ(expected.size(), 11025u);
    EXPECT_EQ(wave.samplingRate(), expected.samplingRate());
    ASSERT_EQ(wave.size(), expected.size());
    for (std::size_t i = 0; i < wave.size(); ++i) {
        ASSERT_EQ(wave[i], expected[i]) << "sample " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, ExtensibleWav,
                         ::testing::Values(ExtensibleLayout{"U8Mono", "-c 1 -b 8 -e unsigned-integer", "-pcmu8"},
                                           ExtensibleLayout{"S16Mono", "-c 1 -b 16 -e signed-integer", "-pcm16"},
                                           ExtensibleLayout{"S16Stereo", "-c 2 -b 16 -e signed-integer", "-pcm16"},
                                           ExtensibleLayout{"F32Mono", "-c 1 -b 32 -e floating-point", "-float32"},
                                           ExtensibleLayout{"F32Stereo", "-c 2 -b 32 -e floating-point", "-float32"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The extensible files sox itself writes hold what the plain tags refuse too: more than two
// channels, or integer samples of 24 and 32 bits. They give an empty wave, and nothing breaks.
class SoxExtensibleRefused : public ::testing::TestWithParam<SoxLayout> {};

TEST_P(SoxExtensibleRefused, GivesAnEmptyWave) {
    TempFolder folder;
    const std::string wav = folder.file("made.wav");
    ASSERT_TRUE(Shell("sox -D -n -r 22050 " + std::string(GetParam().format) + " " + Quote(wav) +
                      " synth 0.5 sine 200-6000 vol 0.9"));
    const Bytes bytes = ReadBytes(wav);
    ASSERT_GE(bytes.size(), 22u);
    ASSERT_EQ(bytes[20] | bytes[21] << 8, 0xFFFE) << "sox wrote no extensible file";
    EXPECT_TRUE(Wave::load(folder.wfile("made.wav")).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Layouts, SoxExtensibleRefused,
                         ::testing::Values(SoxLayout{"S16SixChannels", "-c 6 -b 16 -e signed-integer", 0},
                                           SoxLayout{"S16FourChannels", "-c 4 -b 16 -e signed-integer", 0},
                                           SoxLayout{"S24Stereo", "-c 2 -b 24 -e signed-integer", 0},
                                           SoxLayout{"S32Mono", "-c 1 -b 32 -e signed-integer", 0}),
                         [](const auto& info) { return std::string(info.param.name); });
