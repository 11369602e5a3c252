#pragma once

#include "Platform/LibraryVersions.hpp"
#include "Platform/MidiOut.hpp"

#include <string>
#include <vector>

namespace orb::platform {

// How the built-in General MIDI synthesiser is set up.
struct FluidSynthOptions {
    // SoundFont files tried in order; the first that loads is used.
    std::vector<std::string> soundFonts;
    // Audio drivers tried in order (FluidSynth's names: "pipewire", "pulseaudio", "alsa",
    // "file", ...); the first that starts is used.
    std::vector<std::string> audioDrivers;
    // Output file of the "file" driver (FluidSynth's default name when empty).
    std::string audioFile;
    // FluidSynth's "audio.realtime-prio" for its audio thread: 0 keeps it at normal priority;
    // negative leaves FluidSynth's default (a real-time priority where the system grants it).
    int realtimePriority = -1;
};

// The SoundFonts of Debian's General MIDI packages (the "default-GM" alternative first) and
// the desktop's audio drivers in the order FluidSynth's desktop set-ups use: PipeWire,
// PulseAudio, then ALSA.
FluidSynthOptions DefaultFluidSynthOptions();

// The defaults with the user's choices put in their place: a SoundFont or driver named in
// the settings is the only one tried.
FluidSynthOptions FluidSynthOptionsFor(const MidiOutSettings& settings);

// The audio drivers this build of FluidSynth has.
std::vector<std::string> FluidSynthAudioDrivers();

// Opens the synthesiser with its audio driver, with low-latency buffers for the sound
// servers and ALSA (a short period; PulseAudio's latency adjustment off). Results: NoMemory
// when FluidSynth cannot create its settings or synthesiser, BadDeviceId when no SoundFont
// loads, NoDevice when no audio driver starts (or the FluidSynth library cannot be opened);
// each failure is logged at fail level with what FluidSynth or the file system said. The
// set-up that opened is logged at info level.
MidiOutOpening OpenFluidSynthOutput(const FluidSynthOptions& options);

// The body of a system-exclusive message, as the synthesiser takes it: without the leading
// 0xF0 and the closing 0xF7.
std::span<const std::uint8_t> SysExBody(std::span<const std::uint8_t> message);

} // namespace orb::platform
