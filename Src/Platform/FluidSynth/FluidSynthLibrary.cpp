/*
 * Opens the FluidSynth library at run time and fills a table of function pointers from it, once
 * per process. The table is handed out only when every listed function was found; otherwise
 * callers get null and the reason is kept as text. Both public functions go through the same
 * one-time load, so a failure is remembered and not tried again.
 */
#include "Platform/FluidSynth/FluidSynthLibrary.hpp"

#include <dlfcn.h>

#include <mutex>

namespace orb::platform {

namespace {

// Guards the three variables below: they are written only inside the one-time load, so reading
// them after it needs no lock.
std::once_flag g_once;
FluidSynthLibrary g_library{};
const FluidSynthLibrary* g_loaded = nullptr;
std::string g_error;

template <typename Function>
bool Find(void* handle, const char* name, Function& out) {
    out = reinterpret_cast<Function>(dlsym(handle, name));
    if (out == nullptr) {
        g_error = std::string(ORB_FLUIDSYNTH_SONAME) + " has no " + name;
    }
    return out != nullptr;
}

// Each name serves as both the symbol looked up and the member filled, so the two must be spelled
// alike. The chain stops at the first missing function, which is the one g_error names.
bool FindAll(void* handle, FluidSynthLibrary& l) {
#define ORB_FIND(name) Find(handle, #name, l.name)
    return ORB_FIND(new_fluid_settings) && ORB_FIND(delete_fluid_settings) && ORB_FIND(fluid_settings_setstr) &&
        ORB_FIND(fluid_settings_setint) && ORB_FIND(fluid_settings_getint) && ORB_FIND(fluid_settings_getnum) &&
        ORB_FIND(fluid_settings_getstr_default) && ORB_FIND(fluid_settings_foreach_option) &&
        ORB_FIND(new_fluid_synth) && ORB_FIND(delete_fluid_synth) && ORB_FIND(fluid_synth_sfload) &&
        ORB_FIND(fluid_synth_system_reset) && ORB_FIND(fluid_synth_sysex) && ORB_FIND(fluid_synth_handle_midi_event) &&
        ORB_FIND(new_fluid_audio_driver) && ORB_FIND(delete_fluid_audio_driver) && ORB_FIND(new_fluid_midi_event) &&
        ORB_FIND(delete_fluid_midi_event) && ORB_FIND(fluid_midi_event_set_type) &&
        ORB_FIND(fluid_midi_event_set_channel) && ORB_FIND(fluid_midi_event_set_program) &&
        ORB_FIND(fluid_midi_event_set_pitch) && ORB_FIND(fluid_midi_event_set_key) &&
        ORB_FIND(fluid_midi_event_set_velocity) && ORB_FIND(fluid_is_soundfont) && ORB_FIND(fluid_set_log_function) &&
        ORB_FIND(fluid_version_str);
#undef ORB_FIND
}

} // namespace

const FluidSynthLibrary* LoadFluidSynth() {
    std::call_once(g_once, [] {
        // Kept open for the rest of the run: its audio threads and log hooks outlive any one output.
        void* handle = dlopen(ORB_FLUIDSYNTH_SONAME, RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) {
            const char* reason = dlerror();
            g_error = reason != nullptr ? reason : ORB_FLUIDSYNTH_SONAME;
            return;
        }
        if (FindAll(handle, g_library)) {
            g_loaded = &g_library;
        }
    });
    return g_loaded;
}

std::string LoadFluidSynthError() {
    // Runs the load first, so the answer is right even if nobody asked for the library before; the
    // text is empty after success.
    LoadFluidSynth();
    return g_error;
}

} // namespace orb::platform
