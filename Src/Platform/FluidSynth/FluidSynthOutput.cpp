#include "Platform/FluidSynth/FluidSynthOutput.hpp"

#include "Platform/FluidSynth/FluidSynthLibrary.hpp"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace orb::platform {

namespace {

// The library's functions; only called once LoadFluidSynth() has found them.
const FluidSynthLibrary& Fs() { return *LoadFluidSynth(); }

// Owns the three FluidSynth objects; the audio driver goes first, as it renders from the
// synthesiser on a thread of its own.
class FluidSynthOutput final : public IMidiOutput {
public:
    FluidSynthOutput(fluid_settings_t* settings, fluid_synth_t* synth, fluid_audio_driver_t* driver,
                     fluid_midi_event_t* event)
        : m_settings(settings), m_synth(synth), m_driver(driver), m_event(event) {}

    ~FluidSynthOutput() override {
        Fs().delete_fluid_audio_driver(m_driver);
        Fs().delete_fluid_midi_event(m_event);
        Fs().delete_fluid_synth(m_synth);
        Fs().delete_fluid_settings(m_settings);
    }

    FluidSynthOutput(const FluidSynthOutput&) = delete;
    FluidSynthOutput& operator=(const FluidSynthOutput&) = delete;

    void sendShort(std::uint32_t message) override {
        const int status = static_cast<int>(message & 0xFF);
        const int data1 = static_cast<int>((message >> 8) & 0x7F);
        const int data2 = static_cast<int>((message >> 16) & 0x7F);
        if (status == 0xFF) {
            Fs().fluid_synth_system_reset(m_synth);
            return;
        }
        if (status < 0x80 || status >= 0xF0) {
            return; // no channel message: nothing the synthesiser plays
        }
        const int type = status & 0xF0;
        Fs().fluid_midi_event_set_type(m_event, type);
        Fs().fluid_midi_event_set_channel(m_event, status & 0x0F);
        switch (type) {
        case 0xC0: // program change
        case 0xD0: // channel pressure
            Fs().fluid_midi_event_set_program(m_event, data1);
            break;
        case 0xE0: // pitch bend, 14 bits, least significant first
            Fs().fluid_midi_event_set_pitch(m_event, data1 | (data2 << 7));
            break;
        default: // note off/on, key pressure, control change: two data bytes
            Fs().fluid_midi_event_set_key(m_event, data1);
            Fs().fluid_midi_event_set_velocity(m_event, data2);
            break;
        }
        Fs().fluid_synth_handle_midi_event(m_synth, m_event);
    }

    void sendLong(std::span<const std::uint8_t> bytes) override {
        bytes = SysExBody(bytes);
        if (bytes.empty()) {
            return;
        }
        Fs().fluid_synth_sysex(m_synth, reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()), nullptr,
                          nullptr, nullptr, 0);
    }

private:
    fluid_settings_t* m_settings;
    fluid_synth_t* m_synth;
    fluid_audio_driver_t* m_driver;
    fluid_midi_event_t* m_event;
};

// Low-latency buffers for the sound servers and ALSA: a period of 256 frames (5.8 ms at
// 44.1 kHz). ALSA keeps three of them (17 ms; FluidSynth's default is 16 periods of 64 frames,
// 23 ms). PipeWire and PulseAudio take the period as the stream's buffer; PulseAudio's latency
// adjustment is off so that the server keeps to it rather than retuning the whole sink around
// it (4.4 ms of buffer on a null sink), and 256 frames leave a thread at normal priority more
// room than FluidSynth's 64 before the server runs dry. The file driver keeps FluidSynth's
// 64-frame period: it renders one period per tick of its timer, so a shorter period places
// each message closer to its moment in the file.
constexpr int kLowLatencyPeriodSize = 256;
constexpr int kAlsaPeriods = 3;

std::atomic<MidiOutLog> g_log{nullptr};

void Report(MidiOutLogLevel level, const std::string& text) {
    if (MidiOutLog log = g_log.load(std::memory_order_acquire)) {
        log(level, text);
    }
}

// What FluidSynth says while this thread opens an output, kept to be logged with the reason.
thread_local std::vector<std::string>* t_messages = nullptr;

class MessageCapture {
public:
    MessageCapture() { t_messages = &m_messages; }
    ~MessageCapture() { t_messages = nullptr; }
    MessageCapture(const MessageCapture&) = delete;
    MessageCapture& operator=(const MessageCapture&) = delete;

    void clear() { m_messages.clear(); }
    // The messages since the last clear, joined; `otherwise` when there were none.
    std::string text(const char* otherwise) const {
        std::string out;
        for (const std::string& message : m_messages) {
            if (!out.empty()) {
                out += "; ";
            }
            out += message;
        }
        return out.empty() ? std::string(otherwise) : out;
    }

private:
    std::vector<std::string> m_messages;
};

// FluidSynth's own messages go to the log as debug entries instead of standard error and
// standard output; errors said while an output opens are also kept for its fail entry.
void ForwardFluidSynthMessage(int level, const char* message, void*) {
    const std::string text = message ? message : "";
    if (t_messages && level <= FLUID_ERR) {
        t_messages->push_back(text);
    }
    Report(MidiOutLogLevel::Debug, "FluidSynth: " + text);
}

void ForwardFluidSynthLog() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO}) {
            Fs().fluid_set_log_function(level, &ForwardFluidSynthMessage, nullptr);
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
    if (Fs().fluid_settings_getstr_default(settings, name, &value) == FLUID_OK && value) {
        result = value;
    }
    return result;
}

std::vector<std::string> DriversOf(fluid_settings_t* settings) {
    std::vector<std::string> names;
    Fs().fluid_settings_foreach_option(settings, "audio.driver", &names, [](void* data, const char*, const char* option) {
        static_cast<std::vector<std::string>*>(data)->push_back(option);
    });
    return names;
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// Loads the first SoundFont that loads; logs why each one tried did not when none does.
std::optional<std::string> LoadFirstSoundFont(fluid_synth_t* synth, const std::vector<std::string>& soundFonts,
                                              MessageCapture& capture) {
    std::vector<std::string> reasons;
    for (const std::string& path : soundFonts) {
        std::error_code error;
        const std::filesystem::file_status status = std::filesystem::status(path, error);
        std::string reason;
        if (!std::filesystem::exists(status)) {
            reason = "no such file";
        } else if (!std::filesystem::is_regular_file(status)) {
            reason = "not a file";
        } else if (!Fs().fluid_is_soundfont(path.c_str())) {
            reason = "not a SoundFont file";
        } else {
            capture.clear();
            if (Fs().fluid_synth_sfload(synth, path.c_str(), 1) != FLUID_FAILED) {
                return path;
            }
            reason = capture.text("FluidSynth cannot load it");
        }
        reasons.push_back("SoundFont " + Quoted(path) + " not loaded: " + reason);
    }
    if (reasons.empty()) {
        reasons.push_back("no SoundFont was named");
    }
    for (const std::string& reason : reasons) {
        Report(MidiOutLogLevel::Fail, "MIDI: " + reason);
    }
    return std::nullopt;
}

// The buffers each driver is asked for.
void SetUpDriver(fluid_settings_t* settings, const std::string& name, const FluidSynthOptions& options) {
    Fs().fluid_settings_setstr(settings, "audio.driver", name.c_str());
    if (options.realtimePriority >= 0) {
        Fs().fluid_settings_setint(settings, "audio.realtime-prio", options.realtimePriority);
    }
    if (name == "file") {
        if (!options.audioFile.empty()) {
            Fs().fluid_settings_setstr(settings, "audio.file.name", options.audioFile.c_str());
        }
        return;
    }
    // Settings a build without the driver does not have are refused and skipped.
    Fs().fluid_settings_setint(settings, "audio.period-size", kLowLatencyPeriodSize);
    if (name == "alsa") {
        Fs().fluid_settings_setint(settings, "audio.periods", kAlsaPeriods);
    }
    if (name == "pulseaudio") {
        Fs().fluid_settings_setint(settings, "audio.pulseaudio.adjust-latency", 0);
    }
}

struct OpenedDriver {
    fluid_audio_driver_t* driver = nullptr;
    std::string name;
};

// Starts the first driver that starts; logs why each one tried did not at fail level when
// none does, at debug level otherwise.
OpenedDriver OpenFirstAudioDriver(fluid_settings_t* settings, fluid_synth_t* synth, const FluidSynthOptions& options,
                                  MessageCapture& capture) {
    const std::vector<std::string> built = DriversOf(settings);
    std::string builtList;
    for (const std::string& name : built) {
        builtList += (builtList.empty() ? "" : ", ") + name;
    }
    std::vector<std::string> reasons;
    for (const std::string& name : options.audioDrivers) {
        if (std::find(built.begin(), built.end(), name) == built.end()) {
            reasons.push_back("audio driver " + Quoted(name) + " is not in this build of FluidSynth (it has " +
                              builtList + ")");
            continue;
        }
        SetUpDriver(settings, name, options);
        capture.clear();
        if (fluid_audio_driver_t* driver = Fs().new_fluid_audio_driver(settings, synth)) {
            for (const std::string& reason : reasons) {
                Report(MidiOutLogLevel::Debug, "MIDI: " + reason);
            }
            return {driver, name};
        }
        reasons.push_back("audio driver " + Quoted(name) + " could not start: " +
                          capture.text("FluidSynth gave no reason"));
    }
    if (reasons.empty()) {
        reasons.push_back("no audio driver was named");
    }
    for (const std::string& reason : reasons) {
        Report(MidiOutLogLevel::Fail, "MIDI: " + reason);
    }
    return {};
}

void LogSetUp(fluid_settings_t* settings, const std::string& driver, const std::string& soundFont,
              const FluidSynthOptions& options) {
    double rate = 0.0;
    int periodSize = 0;
    int periods = 0;
    Fs().fluid_settings_getnum(settings, "synth.sample-rate", &rate);
    Fs().fluid_settings_getint(settings, "audio.period-size", &periodSize);
    Fs().fluid_settings_getint(settings, "audio.periods", &periods);
    const std::string where =
        driver == "file" ? " into " + Quoted(options.audioFile.empty() ? "fluidsynth.wav" : options.audioFile) : "";
    Report(MidiOutLogLevel::Info, "MIDI: FluidSynth sounds through the " + Quoted(driver) + " audio driver" + where +
                                      " at " + std::to_string(static_cast<int>(rate)) + " Hz, period " +
                                      std::to_string(periodSize) + " frames" +
                                      (driver == "alsa" ? " × " + std::to_string(periods) : "") + ", SoundFont " +
                                      Quoted(soundFont));
}

} // namespace

void SetMidiOutLog(MidiOutLog log) { g_log.store(log, std::memory_order_release); }

FluidSynthOptions DefaultFluidSynthOptions() {
    FluidSynthOptions options;
    AddUnique(options.soundFonts, "/usr/share/sounds/sf2/default-GM.sf2");
    AddUnique(options.soundFonts, "/usr/share/sounds/sf3/default-GM.sf3");
    if (fluid_settings_t* settings = LoadFluidSynth() ? Fs().new_fluid_settings() : nullptr) {
        AddUnique(options.soundFonts, SettingDefault(settings, "synth.default-soundfont"));
        Fs().delete_fluid_settings(settings);
    }
    for (const char* path : {"/usr/share/sounds/sf2/TimGM6mb.sf2", "/usr/share/sounds/sf2/FluidR3_GM.sf2",
                             "/usr/share/sounds/sf3/MuseScore_General.sf3"}) {
        AddUnique(options.soundFonts, path);
    }
    options.audioDrivers = {"pipewire", "pulseaudio", "alsa"};
    return options;
}

FluidSynthOptions FluidSynthOptionsFor(const MidiOutSettings& settings) {
    FluidSynthOptions options = DefaultFluidSynthOptions();
    if (!settings.soundFont.empty()) {
        options.soundFonts = {settings.soundFont};
    }
    if (!settings.audioDriver.empty()) {
        options.audioDrivers = {settings.audioDriver};
    }
    options.audioFile = settings.outputFile;
    return options;
}

std::vector<std::string> FluidSynthAudioDrivers() {
    std::vector<std::string> names;
    if (!LoadFluidSynth()) {
        return names;
    }
    ForwardFluidSynthLog();
    if (fluid_settings_t* settings = Fs().new_fluid_settings()) {
        names = DriversOf(settings);
        Fs().delete_fluid_settings(settings);
    }
    return names;
}

MidiOutOpening OpenFluidSynthOutput(const FluidSynthOptions& options) {
    MidiOutOpening opening;
    if (!LoadFluidSynth()) {
        Report(MidiOutLogLevel::Fail, "MIDI: FluidSynth cannot be loaded: " + LoadFluidSynthError());
        opening.result = MidiOutResult::NoDevice;
        return opening;
    }
    ForwardFluidSynthLog();
    MessageCapture capture;
    fluid_settings_t* settings = Fs().new_fluid_settings();
    fluid_synth_t* synth = settings ? Fs().new_fluid_synth(settings) : nullptr;
    fluid_midi_event_t* event = synth ? Fs().new_fluid_midi_event() : nullptr;
    if (!event) {
        Report(MidiOutLogLevel::Fail, "MIDI: FluidSynth cannot create its synthesiser: " + capture.text("out of memory"));
        if (synth) {
            Fs().delete_fluid_synth(synth);
        }
        if (settings) {
            Fs().delete_fluid_settings(settings);
        }
        opening.result = MidiOutResult::NoMemory;
        return opening;
    }
    if (const std::optional<std::string> soundFont = LoadFirstSoundFont(synth, options.soundFonts, capture); !soundFont) {
        opening.result = MidiOutResult::BadDeviceId;
    } else if (const OpenedDriver opened = OpenFirstAudioDriver(settings, synth, options, capture); opened.driver) {
        LogSetUp(settings, opened.name, *soundFont, options);
        opening.result = MidiOutResult::Ok;
        opening.output = std::make_unique<FluidSynthOutput>(settings, synth, opened.driver, event);
        return opening;
    } else {
        opening.result = MidiOutResult::NoDevice;
    }
    Fs().delete_fluid_midi_event(event);
    Fs().delete_fluid_synth(synth);
    Fs().delete_fluid_settings(settings);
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

std::string FluidSynthVersion() { return LoadFluidSynth() ? Fs().fluid_version_str() : std::string(); }

MidiOutOpening OpenSystemMidiOutput(const MidiOutSettings& settings) {
    return OpenFluidSynthOutput(FluidSynthOptionsFor(settings));
}

} // namespace orb::platform
