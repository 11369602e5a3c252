// What the MIDI subsystem really sounds like: a short multi-track song made with mido (a tempo
// change, program changes, a drum track) played by the subsystem through FluidSynth's file
// driver, which renders in real time as playback goes, compared with the `fluidsynth` program's
// own render of the same music (same SoundFont, same sample rate). After the two are aligned
// at their first sound, their loudness envelopes must correlate at 0.95 or more and every note
// must start within 10 ms of the same note in the reference. Played once, looped (against the
// song written twice in a row) and after a seek (against the song cut at that moment).
//
// Real-time rendering is at the machine's mercy: where the machine held a processor back (see
// StallWatch), the notes due then and the envelope while they ring are left out of the
// comparison, and a playback spoilt at its first note or in half of its notes is played again.

#include "Audio/Midi/CMidi.hpp"
#include "Core/Config/INIReader.hpp"
#include "SmfBytes.hpp"
#include "SoundCompare.hpp"
#include "StallWatch.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <thread>

namespace {

using namespace midi_test;
using Clock = std::chrono::steady_clock;

constexpr double kLeastCorrelation = 0.95;
constexpr double kOnsetToleranceMs = 10.0;
constexpr float kFirstSoundLevel = 0.01f; // 1 % of full scale, far above FluidSynth's dither
constexpr double kOnsetSearchMs = 40.0;

// The SoundFont both synthesisers use: Debian's General MIDI alternative, as a real path.
std::filesystem::path SoundFont() {
    std::error_code error;
    return std::filesystem::canonical("/usr/share/sounds/sf2/default-GM.sf2", error);
}

std::string Quote(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

// What mido says of the songs it wrote: per file its length and note onsets in milliseconds.
struct SongFacts {
    std::map<std::string, double> length;
    std::map<std::string, std::vector<double>> onsets;
    double seek = 0.0;
};

SongFacts ReadFacts(const std::filesystem::path& file) {
    SongFacts facts;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string name;
        std::string kind;
        words >> name;
        if (name == "seek") {
            words >> facts.seek;
            continue;
        }
        words >> kind;
        if (kind == "length") {
            words >> facts.length[name];
        } else if (kind == "onsets") {
            for (double ms = 0; words >> ms;) {
                facts.onsets[name].push_back(ms);
            }
        }
    }
    return facts;
}

enum class Playing { Once, Looped, AfterSeek };

// Waits (up to `limit`) until `done` holds; false when it never did.
template <class Done> bool WaitFor(Done done, std::chrono::milliseconds limit) {
    const auto end = Clock::now() + limit;
    while (!done()) {
        if (Clock::now() > end) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Plays `song` through the subsystem, configured as a user would for the file driver. `origin`
// gets the moment at which the reference's time 0 was due.
void PlayThroughSubsystem(const TempFolder& folder, const std::filesystem::path& song, const std::filesystem::path& wav,
                          Playing playing, const SongFacts& facts, Clock::time_point& origin) {
    const std::string ini = "[MIDI]\nsSoundFont = " + SoundFont().string() + "\nsAudioDriver = file\nsOutputFile = " +
        wav.string() + "\n";
    const orb::INIReader config(folder.write("config.ini", Bytes(ini.begin(), ini.end())).wstring());
    ASSERT_TRUE(config.isOpened());
    orb::CMidi midi;
    midi.connect(&config);
    ASSERT_TRUE(midi.open(song.wstring()));
    EXPECT_NEAR(midi.length(), facts.length.at("song"), 0.5);
    switch (playing) {
    case Playing::Once:
        origin = Clock::now();
        ASSERT_TRUE(midi.play(false));
        break;
    case Playing::AfterSeek:
        // Started and paused at once (the first note is a quarter of a second in), moved, resumed.
        ASSERT_TRUE(midi.play(false));
        midi.pause();
        midi.setPosition(facts.seek);
        origin = Clock::now();
        ASSERT_TRUE(midi.play(false));
        break;
    case Playing::Looped: {
        origin = Clock::now();
        ASSERT_TRUE(midi.play(true));
        // Two passes, then stopped 0.1 s into the third, before its first note. A new pass
        // shows as the position going back to the start.
        int passes = 1;
        double last = 0.0;
        ASSERT_TRUE(WaitFor(
            [&] {
                const double now = midi.position();
                if (now < last - 1000.0) {
                    ++passes;
                }
                last = now;
                return passes == 3 && now >= 100.0;
            },
            std::chrono::seconds(60)));
        midi.stop();
        break;
    }
    }
    // A pass played once ends paused, everything silent.
    ASSERT_TRUE(WaitFor([&] { return midi.isPaused(); }, std::chrono::seconds(60)));
    // Let the last notes' release and the reverb ring out into the file.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
}

// The reference: the `fluidsynth` program's render of `song`.
bool RenderWithFluidSynth(const std::filesystem::path& song, const std::filesystem::path& wav, double rate) {
    const std::string command = "fluidsynth -ni -q -r " + std::to_string(static_cast<int>(rate)) + " -F " + Quote(wav) +
        " " + Quote(SoundFont()) + " " + Quote(song) + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

struct SoundCase {
    const char* name;
    Playing playing;
    const char* reference; // the mido file the reference render plays
};

// How one playback compares with the reference, leaving out what the machine's stalls spoilt.
struct Comparison {
    double correlation = 0.0;
    std::vector<double> engineOnsets; // per onset; NaN where a stall spoilt it
    std::vector<double> referenceOnsets;
    std::size_t spoilt = 0;
};

// Notes due while the machine stood still (or just after, while FluidSynth's renderer caught
// up) land where the renderer happened to be; the envelope stays off for as long as they ring.
constexpr auto kStallBefore = std::chrono::milliseconds(5);
constexpr auto kStallAfterOnset = std::chrono::milliseconds(20);
constexpr auto kStallAfterEnvelope = std::chrono::milliseconds(400);

Comparison Compare(const MonoSound& engine, const MonoSound& reference, const std::vector<double>& onsets,
                   double length, Clock::time_point origin, const StallWatch& stalls) {
    Comparison out;
    const std::size_t engineStart = FirstSound(engine, kFirstSoundLevel);
    const std::size_t referenceStart = FirstSound(reference, kFirstSoundLevel);
    const auto due = [&](double songMs) {
        return origin + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double, std::milli>(songMs));
    };
    // The envelopes every 5 ms over 10 ms, up to the end of the song and a quarter of a second
    // of its last notes' release.
    constexpr double kHop = 5.0;
    const double span = length - onsets.front() + 250.0;
    std::vector<double> a = Envelope(engine, static_cast<long long>(engineStart), span, 10, kHop);
    std::vector<double> b = Envelope(reference, static_cast<long long>(referenceStart), span, 10, kHop);
    std::vector<double> keptA;
    std::vector<double> keptB;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        if (!stalls.stalledAround(due(onsets.front() + kHop * static_cast<double>(i)), kStallBefore,
                                  kStallAfterEnvelope)) {
            keptA.push_back(a[i]);
            keptB.push_back(b[i]);
        }
    }
    out.correlation = NormalisedCorrelation(keptA, keptB);
    for (const double onset : onsets) {
        const double expected = onset - onsets.front();
        if (stalls.stalledAround(due(onset), kStallBefore, kStallAfterOnset)) {
            out.engineOnsets.push_back(std::nan(""));
            out.referenceOnsets.push_back(std::nan(""));
            ++out.spoilt;
            continue;
        }
        out.engineOnsets.push_back(OnsetNear(engine, engineStart, expected, kOnsetSearchMs));
        out.referenceOnsets.push_back(OnsetNear(reference, referenceStart, expected, kOnsetSearchMs));
    }
    return out;
}

class SubsystemSound : public ::testing::TestWithParam<SoundCase> {};

TEST_P(SubsystemSound, MatchesTheFluidSynthProgramsRender) {
    const SoundCase& c = GetParam();
    ASSERT_FALSE(SoundFont().empty()) << "no General MIDI SoundFont installed";
    TempFolder folder;
    ASSERT_EQ(std::system(("/usr/bin/python3 '" ORB_SOURCE_DIR "/tests/midi/mido_song.py' " + Quote(folder.path()))
                              .c_str()),
              0);
    const SongFacts facts = ReadFacts(folder.path() / "song.txt");
    ASSERT_EQ(facts.length.count("song"), 1u);
    const std::vector<double>& onsets = facts.onsets.at(c.reference);
    ASSERT_FALSE(onsets.empty());

    // A playback whose first note, or half of whose notes, the machine's stalls spoilt is
    // played again.
    constexpr int kAttempts = 4;
    std::optional<Comparison> result;
    std::size_t stallCount = 0;
    for (int attempt = 0; attempt < kAttempts && !result; ++attempt) {
        const std::filesystem::path played = folder.path() / "played.wav";
        StallWatch stalls;
        Clock::time_point origin;
        PlayThroughSubsystem(folder, folder.path() / "song.mid", played, c.playing, facts, origin);
        if (HasFatalFailure()) {
            return;
        }
        const std::optional<MonoSound> engine = ReadMono16(played);
        ASSERT_TRUE(engine.has_value()) << "the file driver wrote no 16-bit WAV file";
        ASSERT_LT(FirstSound(*engine, kFirstSoundLevel), engine->samples.size()) << "the subsystem's playback is silent";

        const std::filesystem::path rendered = folder.path() / "reference.wav";
        ASSERT_TRUE(RenderWithFluidSynth(folder.path() / (std::string(c.reference) + ".mid"), rendered, engine->rate));
        const std::optional<MonoSound> reference = ReadMono16(rendered);
        ASSERT_TRUE(reference.has_value());
        ASSERT_EQ(reference->rate, engine->rate);
        ASSERT_LT(FirstSound(*reference, kFirstSoundLevel), reference->samples.size());

        Comparison comparison = Compare(*engine, *reference, onsets, facts.length.at(c.reference), origin, stalls);
        stallCount = stalls.stalls().size();
        if (!std::isnan(comparison.engineOnsets.front()) && 2 * comparison.spoilt <= onsets.size()) {
            result = std::move(comparison);
        }
    }
    ASSERT_TRUE(result.has_value()) << "the machine stalled at the start of every one of " << kAttempts
                                    << " playbacks";

    EXPECT_GE(result->correlation, kLeastCorrelation);
    double worst = 0.0;
    for (std::size_t i = 0; i < onsets.size(); ++i) {
        const double inEngine = result->engineOnsets[i];
        const double inReference = result->referenceOnsets[i];
        if (std::isnan(inEngine)) {
            continue;
        }
        EXPECT_NEAR(inEngine, inReference, kOnsetToleranceMs) << "the note at " << onsets[i] << " ms of the song";
        worst = std::max(worst, std::fabs(inEngine - inReference));
    }
    RecordProperty("correlation", std::to_string(result->correlation));
    RecordProperty("worst_onset_ms", std::to_string(worst));
    std::printf("%s: envelope correlation %.4f, %zu onsets (%zu left out: the machine stalled %zu times), worst onset "
                "difference %.2f ms\n",
                c.name, result->correlation, onsets.size() - result->spoilt, result->spoilt, stallCount, worst);
}

INSTANTIATE_TEST_SUITE_P(Song, SubsystemSound,
                         ::testing::Values(SoundCase{"PlayedOnce", Playing::Once, "song"},
                                           SoundCase{"Looped", Playing::Looped, "song_twice"},
                                           SoundCase{"AfterSeek", Playing::AfterSeek, "song_seek"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
