// The built-in synthesiser: its failures, and real sound rendered into a file by its "file"
// audio driver (this machine has no sound card).

#include "Audio/Midi/CMidi.hpp"
#include "Platform/FluidSynth/FluidSynthOutput.hpp"
#include "SmfBytes.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

namespace {

using namespace midi_test;

TEST(FluidSynthOutput, DefaultsNameTheGeneralMidiSoundFontAndDrivers) {
    const orb::platform::FluidSynthOptions options = orb::platform::DefaultFluidSynthOptions();
    EXPECT_FALSE(options.soundFonts.empty());
    EXPECT_FALSE(options.audioDrivers.empty());
    EXPECT_NE(std::find(options.soundFonts.begin(), options.soundFonts.end(), "/usr/share/sounds/sf2/TimGM6mb.sf2"),
              options.soundFonts.end());
    EXPECT_FALSE(orb::platform::FluidSynthVersion().empty());
}

TEST(FluidSynthOutput, WithoutSoundFontTheDeviceIsRefused) {
    orb::platform::FluidSynthOptions options = orb::platform::DefaultFluidSynthOptions();
    options.soundFonts = {"/nonexistent/none.sf2"};
    const orb::platform::MidiOutOpening opening = orb::platform::OpenFluidSynthOutput(options);
    EXPECT_EQ(opening.result, orb::platform::MidiOutResult::BadDeviceId);
    EXPECT_EQ(opening.output, nullptr);
}

TEST(FluidSynthOutput, WithoutAudioDriverThereIsNoPort) {
    orb::platform::FluidSynthOptions options = orb::platform::DefaultFluidSynthOptions();
    options.audioDrivers = {"no-such-driver"};
    const orb::platform::MidiOutOpening opening = orb::platform::OpenFluidSynthOutput(options);
    EXPECT_EQ(opening.result, orb::platform::MidiOutResult::NoDevice);
    EXPECT_EQ(opening.output, nullptr);
}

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
        const std::span<const std::uint8_t> body = orb::platform::SysExBody(c.message);
        EXPECT_EQ(Bytes(body.begin(), body.end()), c.body);
    }
}

// The samples of a 16-bit WAV file after its 44-byte header, read by Python's wave module.
std::string PeakOfWave(const std::filesystem::path& wav) {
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
        out.sendShort(0xC0 | 0 << 8); // piano
        out.sendShort(0xB0 | 7 << 8 | 127 << 16); // full volume
        out.sendShort(0x90 | 60 << 8 | 127 << 16);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        out.sendShort(0x80 | 60 << 8);
    }
    const std::string peak = PeakOfWave(wav);
    ASSERT_FALSE(peak.empty());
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
        opening.output->sendShort(0xC0);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    const std::string peak = PeakOfWave(wav);
    ASSERT_FALSE(peak.empty());
    EXPECT_LE(std::stoi(peak), 4) << "only dither may be heard";
}

TEST(FluidSynthOutput, TheSubsystemOpensTheSynthesiserOrSaysWhyNot) {
    orb::CMidi midi;
    ::testing::internal::CaptureStderr();
    const bool opened = midi.init();
    const std::string log = ::testing::internal::GetCapturedStderr();
    if (!opened) {
        // Without a sound card no audio driver opens (ALSA's own complaints come first).
        EXPECT_TRUE(log.ends_with("[fail]midiOutOpen Failed: Midi ポートが見つかりませんでした。\n")) << log;
    }
}

} // namespace
