// The built-in synthesiser: its failures, and real sound rendered into a file by its "file"
// audio driver (this machine has no sound card).

#include "Audio/Midi/CMidi.hpp"
#include "Audio/Midi/MidiOutLog.hpp"
#include "Core/Config/INIReader.hpp"
#include "Platform/FluidSynth/FluidSynthOutput.hpp"
#include "SmfBytes.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

namespace {

using namespace midi_test;

// The synthesiser reports to the engine's log, as it does when the MIDI subsystem opens it.
class ReportsToLog : public ::testing::Environment {
    void SetUp() override { orb::SendMidiOutputReportsToLog(); }
};
// GoogleTest takes ownership of the environment, so nothing here deletes it. The variable exists
// for its initialiser, which registers the environment before main() starts; SetUp() then runs
// once, ahead of the first test.
const ::testing::Environment* const g_reportsToLog = ::testing::AddGlobalTestEnvironment(new ReportsToLog);

TEST(FluidSynthOutput, DefaultsNameTheGeneralMidiSoundFontAndDrivers) {
    const orb::platform::FluidSynthOptions options = orb::platform::DefaultFluidSynthOptions();
    // An assertion that ends the test, because front() on an empty list is undefined.
    ASSERT_FALSE(options.soundFonts.empty());
    EXPECT_EQ(options.soundFonts.front(), "/usr/share/sounds/sf2/default-GM.sf2"); // Debian's alternative
    EXPECT_NE(std::find(options.soundFonts.begin(), options.soundFonts.end(), "/usr/share/sounds/sf2/TimGM6mb.sf2"),
              options.soundFonts.end());
    // The desktop's sound servers first, then the sound card itself.
    EXPECT_EQ(options.audioDrivers, (std::vector<std::string>{"pipewire", "pulseaudio", "alsa"}));
    EXPECT_TRUE(options.audioFile.empty());
    EXPECT_LT(options.realtimePriority, 0);
    EXPECT_FALSE(orb::platform::FluidSynthVersion().empty());
}

// The rendering tests below need this driver. If a FluidSynth build lacks it, this test says so
// directly.
TEST(FluidSynthOutput, ThisBuildHasTheFileDriver) {
    const std::vector<std::string> drivers = orb::platform::FluidSynthAudioDrivers();
    EXPECT_NE(std::find(drivers.begin(), drivers.end(), "file"), drivers.end());
}

TEST(FluidSynthOutput, SettingsReplaceTheDefaultsTheyName) {
    const orb::platform::FluidSynthOptions defaults = orb::platform::DefaultFluidSynthOptions();
    // Empty settings leave both default lists as they are.
    const orb::platform::FluidSynthOptions none = orb::platform::FluidSynthOptionsFor({});
    EXPECT_EQ(none.soundFonts, defaults.soundFonts);
    EXPECT_EQ(none.audioDrivers, defaults.audioDrivers);

    orb::platform::MidiOutSettings settings;
    settings.soundFont = "/somewhere/my.sf2";
    settings.audioDriver = "file";
    settings.outputFile = "/somewhere/out.wav";
    const orb::platform::FluidSynthOptions chosen = orb::platform::FluidSynthOptionsFor(settings);
    // A named SoundFont or driver replaces the whole list and is not put in front of it, so there
    // is no falling back to the defaults. The ConfiguredOutput cases below rely on this.
    EXPECT_EQ(chosen.soundFonts, std::vector<std::string>{"/somewhere/my.sf2"});
    EXPECT_EQ(chosen.audioDrivers, std::vector<std::string>{"file"});
    EXPECT_EQ(chosen.audioFile, "/somewhere/out.wav");
}

// Opens the synthesiser with `options`, keeping what it logged.
orb::platform::MidiOutOpening OpenLogged(const orb::platform::FluidSynthOptions& options, std::string& log) {
    ::testing::internal::CaptureStderr();
    // A refused opening comes back as a result code rather than an exception, so the captured text
    // is collected on success and on failure alike.
    orb::platform::MidiOutOpening opening = orb::platform::OpenFluidSynthOutput(options);
    log = ::testing::internal::GetCapturedStderr();
    return opening;
}

TEST(FluidSynthOutput, WithoutSoundFontTheDeviceIsRefusedAndThePathLogged) {
    TempFolder folder;
    const std::filesystem::path text = folder.write("notes.sf2", Bytes{'n', 'o', 't', ' ', 's', 'f'});
    orb::platform::FluidSynthOptions options = orb::platform::DefaultFluidSynthOptions();
    // Three candidates that fail in three ways: a missing path, a folder, and a file whose
    // contents are not a SoundFont. Since none loads, each is reported with its own reason.
    options.soundFonts = {"/nonexistent/none.sf2", folder.path().string(), text.string()};
    std::string log;
    const orb::platform::MidiOutOpening opening = OpenLogged(options, log);
    // BadDeviceId is the result when no SoundFont loads; trouble with the audio driver gives
    // NoDevice instead. The subsystem logs a different closing message for each, as the configured
    // cases show.
    EXPECT_EQ(opening.result, orb::platform::MidiOutResult::BadDeviceId);
    EXPECT_EQ(opening.output, nullptr);
    EXPECT_NE(log.find("[fail]MIDI: SoundFont \"/nonexistent/none.sf2\" not loaded: no such file\n"), std::string::npos)
        << log;
    EXPECT_NE(log.find("[fail]MIDI: SoundFont \"" + folder.path().string() + "\" not loaded: not a file\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("[fail]MIDI: SoundFont \"" + text.string() + "\" not loaded: not a SoundFont file\n"),
              std::string::npos)
        << log;
}

TEST(FluidSynthOutput, OnlyWhenNoSoundFontLoadsAreTheOthersReported) {
    orb::platform::FluidSynthOptions options = orb::platform::DefaultFluidSynthOptions();
    // The missing file goes in front of the defaults, so opening has to step past it. One of the
    // default SoundFonts must be installed for the test to pass.
    options.soundFonts.insert(options.soundFonts.begin(), "/nonexistent/none.sf2");
    // The file driver needs no sound card, which leaves the SoundFonts as the only thing under
    // test.
    options.audioDrivers = {"file"};
    TempFolder folder;
    options.audioFile = (folder.path() / "out.wav").string();
    std::string log;
    const orb::platform::MidiOutOpening opening = OpenLogged(options, log);
    EXPECT_EQ(opening.result, orb::platform::MidiOutResult::Ok);
    EXPECT_EQ(log.find("[fail]"), std::string::npos) << log;
}

TEST(FluidSynthOutput, WithoutAudioDriverThereIsNoPortAndTheDriverIsNamed) {
    orb::platform::FluidSynthOptions options = orb::platform::DefaultFluidSynthOptions();
    options.audioDrivers = {"no-such-driver"};
    std::string log;
    const orb::platform::MidiOutOpening opening = OpenLogged(options, log);
    EXPECT_EQ(opening.result, orb::platform::MidiOutResult::NoDevice);
    EXPECT_EQ(opening.output, nullptr);
    // The search stops at "(it has " because the list of drivers that follows depends on the
    // FluidSynth build.
    EXPECT_NE(log.find("[fail]MIDI: audio driver \"no-such-driver\" is not in this build of FluidSynth (it has "),
              std::string::npos)
        << log;
}

TEST(FluidSynthOutput, ADriverThatCannotStartIsLoggedWithFluidSynthsReason) {
    orb::platform::FluidSynthOptions options = orb::platform::DefaultFluidSynthOptions();
    options.audioDrivers = {"file"};
    // The folder does not exist, so the driver is known to the build but cannot create its file.
    // FluidSynth words the reason itself, so only the fixed start of the line and the path are
    // checked.
    options.audioFile = "/nonexistent/folder/out.wav";
    std::string log;
    const orb::platform::MidiOutOpening opening = OpenLogged(options, log);
    EXPECT_EQ(opening.result, orb::platform::MidiOutResult::NoDevice);
    EXPECT_NE(log.find("[fail]MIDI: audio driver \"file\" could not start: "), std::string::npos) << log;
    EXPECT_NE(log.find("/nonexistent/folder/out.wav"), std::string::npos) << log;
}

// The leading 0xF0 and the closing 0xF7 are removed independently, each only if present. A lone
// 0xF0 and an empty message both give an empty body.
TEST(FluidSynthOutput, SystemExclusiveLosesItsFrame) {
    struct Case {
        Bytes message;
        Bytes body;
    };
    const Case cases[] = {
        {{0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7}, {0x7E, 0x7F, 0x09, 0x01}},
        {{0xF0, 0x43, 0x10}, {0x43, 0x10}}, // no closing byte
        {{0x41, 0x10, 0xF7}, {0x41, 0x10}}, // a continuation without its leading byte
        {{0xF0, 0xF7}, {}},
        {{0xF0}, {}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        // A span owns no bytes, so the message has to outlive it, as the table does here. The copy
        // into Bytes is needed because spans have no equality operator.
        const std::span<const std::uint8_t> body = orb::platform::SysExBody(c.message);
        EXPECT_EQ(Bytes(body.begin(), body.end()), c.body);
    }
}

// The samples of a 16-bit WAV file after its 44-byte header, read by Python's wave module.
std::string PeakOfWave(const std::filesystem::path& wav) {
    // Prints the largest absolute sample as decimal text, or 0 for a file without frames. If
    // Python cannot read the file, nothing arrives on standard output and the result is empty;
    // callers test for that first, since std::stoi throws on an empty string. The trailing newline
    // does not disturb std::stoi.
    const std::string command =
        "/usr/bin/python3 -c \"import wave,array,sys; w=wave.open(sys.argv[1]); "
        "a=array.array('h', w.readframes(w.getnframes())); print(max((abs(x) for x in a), default=0))\" \"" +
        wav.string() + "\"";
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[64];
        while (fgets(buffer, sizeof buffer, pipe)) {
            out += buffer;
        }
        pclose(pipe);
    }
    return out;
}

TEST(FluidSynthOutput, NotesSoundThroughTheSynthesiser) {
    TempFolder folder;
    const std::filesystem::path wav = folder.path() / "out.wav";
    orb::platform::FluidSynthOptions options = orb::platform::DefaultFluidSynthOptions();
    options.audioDrivers = {"file"};
    options.audioFile = wav.string();
    {
        orb::platform::MidiOutOpening opening = orb::platform::OpenFluidSynthOutput(options);
        ASSERT_EQ(opening.result, orb::platform::MidiOutResult::Ok);
        orb::platform::IMidiOutput& out = *opening.output;
        const std::uint8_t reset[] = {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7}; // General MIDI on
        out.sendLong(reset);
        // A short message is packed with the status in the lowest byte, then the first and second
        // data bytes. The note-on below is 0x90 | 60 << 8 | 127 << 16 = 0x7F3C90: channel 0,
        // middle C, velocity 127.
        out.sendShort(0xC0 | 0 << 8); // piano
        out.sendShort(0xB0 | 7 << 8 | 127 << 16); // full volume
        out.sendShort(0x90 | 60 << 8 | 127 << 16);
        // Rendering goes on while the test sleeps. Without the pause the note would be released at
        // once and leave little or nothing to measure.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        out.sendShort(0x80 | 60 << 8);
    }
    // The block above has ended, so the opening is gone before the file is read.
    const std::string peak = PeakOfWave(wav);
    ASSERT_FALSE(peak.empty());
    // Samples reach 32767 at most, so 500 is a low bar for a note at full volume, yet far above
    // the 4 allowed for silence in the next test.
    EXPECT_GT(std::stoi(peak), 500) << "the rendered file is silent";
}

TEST(FluidSynthOutput, SilenceRendersNothing) {
    TempFolder folder;
    const std::filesystem::path wav = folder.path() / "quiet.wav";
    orb::platform::FluidSynthOptions options = orb::platform::DefaultFluidSynthOptions();
    options.audioDrivers = {"file"};
    options.audioFile = wav.string();
    {
        orb::platform::MidiOutOpening opening = orb::platform::OpenFluidSynthOutput(options);
        ASSERT_EQ(opening.result, orb::platform::MidiOutResult::Ok);
        // Only a program change is sent and no note, so the synthesiser runs without anything to
        // play.
        opening.output->sendShort(0xC0);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    const std::string peak = PeakOfWave(wav);
    ASSERT_FALSE(peak.empty());
    EXPECT_LE(std::stoi(peak), 4) << "only dither may be heard";
}

TEST(FluidSynthOutput, TheSubsystemOpensTheSynthesiserOrSaysWhyNot) {
    // No configuration is connected, so the default drivers are tried. Whether one opens depends
    // on the machine, hence the two accepted outcomes.
    orb::CMidi midi;
    ::testing::internal::CaptureStderr();
    const bool opened = midi.init();
    const std::string log = ::testing::internal::GetCapturedStderr();
    if (!opened) {
        // Without a sound card or sound server no audio driver opens: each one tried is named
        // with FluidSynth's reason, then the result code's message.
        EXPECT_NE(log.find("[fail]MIDI: audio driver \"alsa\" could not start: "), std::string::npos) << log;
        EXPECT_TRUE(log.ends_with("[fail]midiOutOpen Failed: Midi ポートが見つかりませんでした。\n")) << log;
    } else {
        // The search ends before the driver's name, as any of the default drivers may be the one
        // that opened.
        EXPECT_NE(log.find("[info]MIDI: FluidSynth sounds through the \""), std::string::npos) << log;
    }
}

// A configuration file with the given [MIDI] lines.
orb::INIReader Config(const TempFolder& folder, const std::string& lines) {
    const std::filesystem::path ini = folder.write("config.ini", Bytes(lines.begin(), lines.end()));
    orb::INIReader reader(ini.wstring());
    // An EXPECT, because the ASSERT macros return without a value and cannot be used in a function
    // that returns one.
    EXPECT_TRUE(reader.isOpened());
    return reader;
}

// A SoundFont or driver named in the configuration is the only one tried; what went wrong is
// logged with its name, then the result code's message.
struct ConfiguredCase {
    // Becomes the last part of the test's name, so it may hold only letters, digits and
    // underscores.
    const char* name;
    const char* lines; // the [MIDI] section
    // May be just the start of the line: two of the cases stop before the part that FluidSynth or
    // its build decides.
    const char* reason; // the fail line with the real reason
    // A piece of text that would show up in the log if the defaults were tried after the
    // configured choice failed; the test requires its absence.
    const char* untried; // what the defaults would have tried
    const char* result; // the result code's message, last
};

class ConfiguredOutput : public ::testing::TestWithParam<ConfiguredCase> {};

TEST_P(ConfiguredOutput, IsTheOneTriedAndItsFailureExplained) {
    const ConfiguredCase& c = GetParam();
    TempFolder folder;
    // Declared before the subsystem, which is given its address, so that it is destroyed after it.
    const orb::INIReader config = Config(folder, std::string("[MIDI]\n") + c.lines);
    orb::CMidi midi;
    // Has to come before init(), which opens the output with the configured choice instead of the
    // defaults.
    midi.connect(&config);
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(midi.init());
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find(c.reason), std::string::npos) << log;
    EXPECT_EQ(log.find(c.untried), std::string::npos) << log;
    EXPECT_TRUE(log.ends_with(c.result)) << log;
}

// The SoundFont case ends with the message for BadDeviceId, the two driver cases with the one for
// NoDevice. The last case names a valid driver, so its failure comes from the output path alone.
INSTANTIATE_TEST_SUITE_P(
    Settings, ConfiguredOutput,
    ::testing::Values(
        ConfiguredCase{"SoundFont", "sSoundFont = /nonexistent/mine.sf2\n",
                       "[fail]MIDI: SoundFont \"/nonexistent/mine.sf2\" not loaded: no such file\n", "default-GM",
                       "[fail]midiOutOpen Failed: 指定されたデバイス識別子は範囲外です。\n"},
        ConfiguredCase{"AudioDriver", "sAudioDriver = no-such-driver\n",
                       "[fail]MIDI: audio driver \"no-such-driver\" is not in this build", "\"alsa\" could not",
                       "[fail]midiOutOpen Failed: Midi ポートが見つかりませんでした。\n"},
        ConfiguredCase{"OutputFile", "sAudioDriver = file\nsOutputFile = /nonexistent/folder/out.wav\n",
                       "[fail]MIDI: audio driver \"file\" could not start: ", "\"alsa\" could not",
                       "[fail]midiOutOpen Failed: Midi ポートが見つかりませんでした。\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FluidSynthOutput, TheFileDriverRendersWhatTheSubsystemPlays) {
    TempFolder folder;
    const std::filesystem::path wav = folder.path() / "rendered.wav";
    const orb::INIReader config = Config(folder, "[MIDI]\nsAudioDriver = file\nsOutputFile = " + wav.string() + "\n");
    // One beat of middle C at full volume (format 0, 96 ticks per beat, 120 bpm).
    const Bytes body = Concat({Bytes{0x00, 0xB0, 0x07, 0x7F, 0x00, 0x90, 0x3C, 0x7F}, Vlq(96),
                               Bytes{0x80, 0x3C, 0x00}, kEndOfTrack});
    const std::filesystem::path song = folder.write("c.mid", Concat({Header(0, 1, 96), Track(body)}));
    {
        orb::CMidi midi;
        midi.connect(&config);
        // There is no init() call here: opening and playing a song is enough to get the output
        // opened.
        ASSERT_TRUE(midi.open(song.wstring()));
        ASSERT_TRUE(midi.play(false));
        // One beat at 120 bpm lasts half a second. The loop waits up to 400 x 5 ms = 2 s for the
        // end of the song, which shows as isPaused(); the check after it catches a song that never
        // ends.
        for (int i = 0; i < 400 && !midi.isPaused(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_TRUE(midi.isPaused());
    }
    // The subsystem was destroyed at the end of the block, so it no longer holds the output when
    // the file is read.
    const std::string peak = PeakOfWave(wav);
    ASSERT_FALSE(peak.empty());
    EXPECT_GT(std::stoi(peak), 500) << "the rendered file is silent";
}

} // namespace
