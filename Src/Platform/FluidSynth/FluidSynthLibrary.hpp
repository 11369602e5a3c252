#pragma once

// The FluidSynth functions the MIDI output calls, looked up in the library the first time MIDI
// is wanted instead of being linked (the library and its own dependencies cost every start
// several milliseconds of loading otherwise).

#include <fluidsynth.h>

#include <string>

namespace orb::platform {

struct FluidSynthLibrary {
    decltype(&::new_fluid_settings) new_fluid_settings;
    decltype(&::delete_fluid_settings) delete_fluid_settings;
    decltype(&::fluid_settings_setstr) fluid_settings_setstr;
    decltype(&::fluid_settings_setint) fluid_settings_setint;
    decltype(&::fluid_settings_getint) fluid_settings_getint;
    decltype(&::fluid_settings_getnum) fluid_settings_getnum;
    decltype(&::fluid_settings_getstr_default) fluid_settings_getstr_default;
    decltype(&::fluid_settings_foreach_option) fluid_settings_foreach_option;
    decltype(&::new_fluid_synth) new_fluid_synth;
    decltype(&::delete_fluid_synth) delete_fluid_synth;
    decltype(&::fluid_synth_sfload) fluid_synth_sfload;
    decltype(&::fluid_synth_system_reset) fluid_synth_system_reset;
    decltype(&::fluid_synth_sysex) fluid_synth_sysex;
    decltype(&::fluid_synth_handle_midi_event) fluid_synth_handle_midi_event;
    decltype(&::new_fluid_audio_driver) new_fluid_audio_driver;
    decltype(&::delete_fluid_audio_driver) delete_fluid_audio_driver;
    decltype(&::new_fluid_midi_event) new_fluid_midi_event;
    decltype(&::delete_fluid_midi_event) delete_fluid_midi_event;
    decltype(&::fluid_midi_event_set_type) fluid_midi_event_set_type;
    decltype(&::fluid_midi_event_set_channel) fluid_midi_event_set_channel;
    decltype(&::fluid_midi_event_set_program) fluid_midi_event_set_program;
    decltype(&::fluid_midi_event_set_pitch) fluid_midi_event_set_pitch;
    decltype(&::fluid_midi_event_set_key) fluid_midi_event_set_key;
    decltype(&::fluid_midi_event_set_velocity) fluid_midi_event_set_velocity;
    decltype(&::fluid_is_soundfont) fluid_is_soundfont;
    decltype(&::fluid_set_log_function) fluid_set_log_function;
    decltype(&::fluid_version_str) fluid_version_str;
};

// The library's functions, opened once (from any thread); null when the library or one of the
// functions cannot be found, with the reason in `LoadFluidSynthError()`.
const FluidSynthLibrary* LoadFluidSynth();
std::string LoadFluidSynthError();

} // namespace orb::platform
