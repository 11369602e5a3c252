#include "Platform/FluidSynth/FluidSynthOutput.hpp"

#include "Orbel/Log.hpp"
#include "Orbel/Text.hpp"

#include <fluidsynth.h>

#include <algorithm>
#include <filesystem>
#include <mutex>

namespace orb::platform {

namespace {

// Owns the three FluidSynth objects; the audio driver goes first, as it renders from the
// synthesiser on a thread of its own.
class FluidSynthOutput final : public IMidiOutput {
public:
    FluidSynthOutput(fluid_settings_t* settings, fluid_synth_t* synth, fluid_audio_driver_t* driver,
                     fluid_midi_event_t* event)
        : m_settings(settings), m_synth(synth), m_driver(driver), m_event(event) {}

    ~FluidSynthOutput() override {
        delete_fluid_audio_driver(m_driver);
        delete_fluid_midi_event(m_event);
        delete_fluid_synth(m_synth);
        delete_fluid_settings(m_settings);
    }

    FluidSynthOutput(const FluidSynthOutput&) = delete;
    FluidSynthOutput& operator=(const FluidSynthOutput&) = delete;

    void sendShort(std::uint32_t message) override {
        const int status = static_cast<int>(message & 0xFF);
        const int data1 = static_cast<int>((message >> 8) & 0x7F);
        const int data2 = static_cast<int>((message >> 16) & 0x7F);
        if (status == 0xFF) {
            fluid_synth_system_reset(m_synth);
            return;
        }
        if (status < 0x80 || status >= 0xF0) {
            return; // no channel message: nothing the synthesiser plays
        }
        const int type = status & 0xF0;
        fluid_midi_event_set_type(m_event, type);
        fluid_midi_event_set_channel(m_event, status & 0x0F);
        switch (type) {
        case 0xC0: // program change
        case 0xD0: // channel pressure
            fluid_midi_event_set_program(m_event, data1);
            break;
        case 0xE0: // pitch bend, 14 bits, least significant first
            fluid_midi_event_set_pitch(m_event, data1 | (data2 << 7));
            break;
        default: // note off/on, key pressure, control change: two data bytes
            fluid_midi_event_set_key(m_event, data1);
            fluid_midi_event_set_velocity(m_event, data2);
            break;
        }
        fluid_synth_handle_midi_event(m_synth, m_event);
    }

    void sendLong(std::span<const std::uint8_t> bytes) override {
        bytes = SysExBody(bytes);
        if (bytes.empty()) {
            return;
        }
        fluid_synth_sysex(m_synth, reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()), nullptr,
                          nullptr, nullptr, 0);
    }

private:
    fluid_settings_t* m_settings;
    fluid_synth_t* m_synth;
    fluid_audio_driver_t* m_driver;
    fluid_midi_event_t* m_event;
};

// FluidSynth's own messages (why a driver or SoundFont failed) go to the log as debug
// entries instead of standard error.
void ForwardFluidSynthMessage(int, const char* message, void*) {
    Log(LogLevel::Debug, L"FluidSynth: ", NarrowToWide(message ? message : ""));
}

void ForwardFluidSynthLog() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN}) {
            fluid_set_log_function(level, &ForwardFluidSynthMessage, nullptr);
        }
    });
}

void AddUnique(std::vector<std::string>& list, const std::string& value) {
    if (!value.empty() && std::find(list.begin(), list.end(), value) == list.end()) {
        list.push_back(value);
    }
}

std::string SettingDefault(fluid_settings_t* settings, const char* name) {
    char* value = nullptr;
    std::string result;
    if (fluid_settings_getstr_default(settings, name, &value) == FLUID_OK && value) {
        result = value;
    }
    return result;
}

bool LoadFirstSoundFont(fluid_synth_t* synth, const std::vector<std::string>& soundFonts) {
    for (const std::string& path : soundFonts) {
        std::error_code error;
        if (!std::filesystem::is_regular_file(path, error) || !fluid_is_soundfont(path.c_str())) {
            continue;
        }
        if (fluid_synth_sfload(synth, path.c_str(), 1) != FLUID_FAILED) {
            return true;
        }
    }
    return false;
}

fluid_audio_driver_t* OpenFirstAudioDriver(fluid_settings_t* settings, fluid_synth_t* synth,
                                           const FluidSynthOptions& options) {
    if (!options.audioFile.empty()) {
        fluid_settings_setstr(settings, "audio.file.name", options.audioFile.c_str());
    }
    for (const std::string& name : options.audioDrivers) {
        if (fluid_settings_setstr(settings, "audio.driver", name.c_str()) != FLUID_OK) {
            continue; // a driver this build of FluidSynth does not have
        }
        if (fluid_audio_driver_t* driver = new_fluid_audio_driver(settings, synth)) {
            return driver;
        }
    }
    return nullptr;
}

} // namespace

FluidSynthOptions DefaultFluidSynthOptions() {
    FluidSynthOptions options;
    fluid_settings_t* settings = new_fluid_settings();
    if (settings) {
        AddUnique(options.soundFonts, SettingDefault(settings, "synth.default-soundfont"));
        AddUnique(options.audioDrivers, SettingDefault(settings, "audio.driver"));
        delete_fluid_settings(settings);
    }
    for (const char* path : {"/usr/share/sounds/sf2/default-GM.sf2", "/usr/share/sounds/sf3/default-GM.sf3",
                             "/usr/share/sounds/sf2/TimGM6mb.sf2", "/usr/share/sounds/sf2/FluidR3_GM.sf2",
                             "/usr/share/sounds/sf3/MuseScore_General.sf3"}) {
        AddUnique(options.soundFonts, path);
    }
    for (const char* name : {"pulseaudio", "pipewire", "alsa"}) {
        AddUnique(options.audioDrivers, name);
    }
    return options;
}

MidiOutOpening OpenFluidSynthOutput(const FluidSynthOptions& options) {
    ForwardFluidSynthLog();
    MidiOutOpening opening;
    fluid_settings_t* settings = new_fluid_settings();
    fluid_synth_t* synth = settings ? new_fluid_synth(settings) : nullptr;
    fluid_midi_event_t* event = synth ? new_fluid_midi_event() : nullptr;
    if (!event) {
        if (synth) {
            delete_fluid_synth(synth);
        }
        if (settings) {
            delete_fluid_settings(settings);
        }
        opening.result = MidiOutResult::NoMemory;
        return opening;
    }
    if (!LoadFirstSoundFont(synth, options.soundFonts)) {
        opening.result = MidiOutResult::BadDeviceId;
    } else if (fluid_audio_driver_t* driver = OpenFirstAudioDriver(settings, synth, options)) {
        opening.result = MidiOutResult::Ok;
        opening.output = std::make_unique<FluidSynthOutput>(settings, synth, driver, event);
        return opening;
    } else {
        opening.result = MidiOutResult::NoDevice;
    }
    delete_fluid_midi_event(event);
    delete_fluid_synth(synth);
    delete_fluid_settings(settings);
    return opening;
}

std::span<const std::uint8_t> SysExBody(std::span<const std::uint8_t> message) {
    if (!message.empty() && message.front() == 0xF0) {
        message = message.subspan(1);
    }
    if (!message.empty() && message.back() == 0xF7) {
        message = message.first(message.size() - 1);
    }
    return message;
}

std::string FluidSynthVersion() { return fluid_version_str(); }

MidiOutOpening OpenSystemMidiOutput() { return OpenFluidSynthOutput(DefaultFluidSynthOptions()); }

} // namespace orb::platform
