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
    // Audio drivers tried in order (FluidSynth's names: "alsa", "pulseaudio", "file", ...).
    std::vector<std::string> audioDrivers;
    // Output file of the "file" driver (tests).
    std::string audioFile;
};

// The SoundFonts of Debian's General MIDI packages and the audio drivers of a desktop:
// FluidSynth's own defaults first.
FluidSynthOptions DefaultFluidSynthOptions();

// Opens the synthesiser with its audio driver. Results: NoMemory when FluidSynth cannot
// create its settings or synthesiser, BadDeviceId when no SoundFont loads, NoDevice when
// no audio driver opens.
MidiOutOpening OpenFluidSynthOutput(const FluidSynthOptions& options);


// The body of a system-exclusive message, as the synthesiser takes it: without the leading
// 0xF0 and the closing 0xF7.
std::span<const std::uint8_t> SysExBody(std::span<const std::uint8_t> message);

} // namespace orb::platform
