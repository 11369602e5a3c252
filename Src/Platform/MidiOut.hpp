#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

namespace orb::platform {

// Result of opening a MIDI output, with the numeric values of the classic MIDI output
// result codes, which the MIDI subsystem turns into its log messages.
enum class MidiOutResult : std::uint32_t {
    Ok = 0,
    BadDeviceId = 2, // the requested device does not exist (no usable instrument set)
    Allocated = 4, // the device is in use by another application
    NoMemory = 7, // out of memory
    InvalidParam = 11, // a pointer or structure was invalid
    NoDevice = 68, // no output port (no audio device to sound through)
};

// A MIDI output port. Both calls are synchronous: the message has been handed to the
// device when they return. Called from one thread at a time.
class IMidiOutput {
public:
    virtual ~IMidiOutput() = default;

    // A channel or system message packed as status | data1 << 8 | data2 << 16.
    virtual void sendShort(std::uint32_t message) = 0;

    // A system-exclusive message as stored in a file: 0xF0 first, usually 0xF7 last.
    virtual void sendLong(std::span<const std::uint8_t> bytes) = 0;
};

struct MidiOutOpening {
    MidiOutResult result = MidiOutResult::NoDevice;
    std::unique_ptr<IMidiOutput> output; // set exactly when result is Ok
};

// Opens an output port; the MIDI subsystem calls it when it opens its device.
using MidiOutputOpener = std::function<MidiOutOpening()>;

// How the system output is set up; an empty field takes the platform's default. The MIDI
// subsystem fills it from the optional configuration keys of the same names.
struct MidiOutSettings {
    // "MIDI.sSoundFont": the SoundFont file (default: Debian's General MIDI SoundFont).
    std::string soundFont;
    // "MIDI.sAudioDriver": FluidSynth's name of the audio driver ("pipewire", "pulseaudio",
    // "alsa", "file", ...); default: the first of PipeWire, PulseAudio and ALSA that starts.
    std::string audioDriver;
    // "MIDI.sOutputFile": the WAV file the "file" driver renders into, in real time.
    std::string outputFile;
};

// What the MIDI output has to say for the engine's log: the real reason of a failure, the set-up
// that opened, the synthesiser's own messages. The text is UTF-8 (paths as their bytes).
enum class MidiOutLogLevel { Fail, Info, Debug };
using MidiOutLog = void (*)(MidiOutLogLevel level, const std::string& text);
// Where the output reports from now on (any thread may report, the synthesiser's own threads
// included). The MIDI subsystem sets it before it opens the output; until then nothing is said.
void SetMidiOutLog(MidiOutLog log);

// Opens this platform's General MIDI output: the built-in synthesiser sounding through the
// desktop's audio output, or as the settings say. When it cannot, the real reason (the
// SoundFont's path, the audio driver's name and what went wrong) is reported at fail level
// before the result is returned.
MidiOutOpening OpenSystemMidiOutput(const MidiOutSettings& settings = {});

} // namespace orb::platform
