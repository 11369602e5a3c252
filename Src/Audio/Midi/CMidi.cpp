/*
 * Plays a Standard MIDI File through a MIDI output on a thread of its own. open loads the song as
 * an event list, play starts the thread or wakes a parked one, and pause and stop park the thread
 * without ending it. Caller and thread share atomics: one side changes a flag, then wakes m_wait,
 * where the other may be blocked, and m_suspended is the thread's sign that it has parked. The
 * event list is freed only after the thread is joined, because the thread reads it without a lock.
 */
#include "Audio/Midi/CMidi.hpp"

#include "Audio/Midi/MidiOutLog.hpp"
#include "Audio/Midi/SmfReader.hpp"
#include "Core/Config/INIReader.hpp"
#include "Orbel/Log.hpp"
#include "Orbel/Text.hpp"
#include "Platform/LibraryVersions.hpp"
#include "Platform/MidiOut.hpp"
#include "Core/Log/LibraryCredits.hpp"

#include <algorithm>
#include <cmath>

namespace orb {

namespace {

// The output's settings from the optional keys of the configuration.
platform::MidiOutSettings SettingsFrom(const INIReader* config) {
    platform::MidiOutSettings settings;
    if (config != nullptr) {
        settings.soundFont = WideToNarrow(config->get(L"MIDI.sSoundFont", L""));
        settings.audioDriver = WideToNarrow(config->get(L"MIDI.sAudioDriver", L""));
        settings.outputFile = WideToNarrow(config->get(L"MIDI.sOutputFile", L""));
    }
    return settings;
}

platform::MidiOutOpening OpenSynthesiser(const INIReader* config) {
    // Comes before the opening, so that reports made during it can reach the log.
    SendMidiOutputReportsToLog();
    platform::MidiOutOpening opening = platform::OpenSystemMidiOutput(SettingsFrom(config));
    if (opening.result == platform::MidiOutResult::Ok) {
        AddLibraryCredit(L"FluidSynth", NarrowToWide(platform::FluidSynthVersion()));
    }
    return opening;
}

const wchar_t* OpenFailureMessage(platform::MidiOutResult result) {
    switch (result) {
    case platform::MidiOutResult::BadDeviceId: return L"midiOutOpen Failed: 指定されたデバイス識別子は範囲外です。";
    case platform::MidiOutResult::Allocated:
        return L"midiOutOpen Failed: Midi デバイスは他のアプリケーションに使用されています。";
    case platform::MidiOutResult::NoMemory:
        return L"midiOutOpen Failed: システムはメモリを割り当てられないか、またはロックできません。";
    case platform::MidiOutResult::InvalidParam: return L"midiOutOpen Failed: 指定されたポインタまたは構造体は無効です。";
    case platform::MidiOutResult::NoDevice: return L"midiOutOpen Failed: Midi ポートが見つかりませんでした。";
    // Results without a text of their own give null, and init then fails without logging.
    default: return nullptr;
    }
}

} // namespace

// The opener reads m_config when it is called, not here, so connect may follow construction as
// long as it precedes init.
CMidi::CMidi() : CMidi([this] { return OpenSynthesiser(m_config); }) {}

CMidi::CMidi(platform::MidiOutputOpener opener, PreciseWaitTuning tuning) : m_opener(std::move(opener)), m_wait(tuning) {}

CMidi::~CMidi() {
    // The thread sends through m_output, so it has to be joined before the output is destroyed.
    stopAndRelease();
    m_output.reset();
    m_deviceOpen = false;
}

void CMidi::connect(const INIReader* config) { m_config = config; }

bool CMidi::init() {
    platform::MidiOutOpening opening = m_opener ? m_opener() : platform::MidiOutOpening{};
    if (opening.result == platform::MidiOutResult::Ok && opening.output) {
        m_output = std::move(opening.output);
        m_deviceOpen = true;
        return true;
    }
    if (const wchar_t* message = OpenFailureMessage(opening.result)) {
        Log(LogLevel::Fail, message);
    }
    return false;
}

void CMidi::silence() {
    if (!m_output) {
        return;
    }
    for (int channel = 0; channel < 16; ++channel) {
        for (int note = 0; note < 128; ++note) {
            // A note-off for each note on each channel, so no record of sounding notes is needed.
            // Channel 2, note 60 gives 0x82 | 0x3C00 = 0x3C82.
            m_output->sendShort(static_cast<std::uint32_t>(0x80 + channel) | static_cast<std::uint32_t>(note) << 8);
        }
    }
}

void CMidi::stopAndRelease() {
    if (m_playing) {
        // Cleared before the wake-up, because the thread's waits test it; a parked thread that
        // still saw it set would never end and the join would hang.
        m_playing = false;
        m_paused = false;
        m_wait.wake();
        if (m_thread.joinable()) {
            m_thread.join();
        }
        m_suspended = false;
        // After the join, so the thread cannot start another note behind it.
        silence();
    }
    if (m_thread.joinable()) {
        m_thread.join();
    }
    m_head = nullptr;
    m_heap.reset();
    m_fileLoaded = false;
}

bool CMidi::open(const std::wstring& path) {
    // The old song is dropped even if the new file then fails to load.
    stopAndRelease();
    if (!m_deviceOpen && !init()) {
        return false;
    }
    m_heap = std::make_unique<MidiEventHeap>();
    MidiSong song;
    if (!ReadStandardMidiFile(path, *m_heap, song)) {
        return false;
    }
    m_head = song.head;
    m_division = song.division;
    // The playing time is measured at speed 1, whatever speed the previous file played at.
    m_speed = 1.0;
    m_length = PlayingTimeMilliseconds(m_head, m_division);
    m_fileLoaded = true;
    // Microseconds per quarter note: the MIDI default of 120 beats a minute, until a tempo event
    // changes it.
    m_tempo = 500000;
    m_volume = 1.0;
    // Makes the thread send the channel volumes before its first event.
    m_volumeChanged = true;
    m_position = 0.0;
    return true;
}

bool CMidi::play(bool loop) {
    const int mode = loop ? Loop : PlayOnce;
    if (!m_playing) {
        if (m_fileLoaded) {
            if (m_thread.joinable()) {
                m_thread.join();
            }
            m_playMode = mode;
            m_paused = false;
            m_suspended = false;
            // Set before the thread starts, because its loop runs only while this holds.
            m_playing = true;
            m_thread = std::thread(&CMidi::playbackThread, this);
        }
        return m_playing;
    }
    if (m_paused) {
        // The mode goes first, so the resumed thread never sees the finished pass's mode.
        m_playMode = mode;
        m_paused = false;
        m_wait.wake();
        // Waits until the thread has left its parked state, so that a pause right after this
        // cannot take the old m_suspended for its own.
        m_wait.block([this] { return !m_suspended || !m_playing; });
        return true;
    }
    // Already playing: nothing changes, not even the loop mode.
    return false;
}

void CMidi::waitUntilSuspended() {
    m_wait.block([this] { return m_suspended.load() || !m_playing; });
}

void CMidi::pause() {
    if (m_playing) {
        m_paused = true;
        m_wait.wake();
        // The thread silences the output before it sets m_suspended, so no note is left sounding
        // when this returns.
        waitUntilSuspended();
    }
}

void CMidi::stop() {
    if (m_playing) {
        // Stopping is a pause with the position set back to the start; the thread and the song
        // stay ready for the next play.
        m_paused = true;
        m_position = 0.0;
        m_wait.wake();
        waitUntilSuspended();
        m_position = 0.0; // again: a wait cut short may have set where it stopped
    }
}

// Stays true while paused or stopped, since those only park the thread.
bool CMidi::isPlaying() const { return m_playing; }

double CMidi::ticksToMilliseconds(std::uint32_t ticks) const {
    if (m_division == 0) {
        return 0.0;
    }
    // At tempo 500000, division 480 and speed 1, 240 ticks last 500 * 240 / 480 = 250 ms; speed 2
    // makes that 125 ms.
    return m_tempo.load() / 1000.0 * ticks / m_division * (1.0 / m_speed.load());
}

std::optional<double> CMidi::takeVolumeChange() {
    // Reads and clears the flag in one step, so a change made just afterwards raises it again and
    // is not lost.
    if (m_volumeChanged.exchange(false)) {
        return m_volume.load();
    }
    return std::nullopt;
}

void CMidi::setVolume(double volume) {
    // NaN has to be caught first, because clamp would let it through.
    if (std::isnan(volume)) {
        return;
    }
    volume = std::clamp(volume, 0.0, 1.0);
    if (volume != m_volume.load()) {
        // Stored before the flag is raised, so a thread that sees the flag also finds the new
        // volume.
        m_volume = volume;
        m_volumeChanged = true;
    }
}

double CMidi::volume() const { return m_volume; }

void CMidi::setSpeed(double speed) {
    if (std::isnan(speed)) {
        return;
    }
    // The lower bound keeps the division by the speed finite; at 0.1 a song takes ten times as
    // long.
    m_speed = std::clamp(speed, 0.1, 10.0);
}

double CMidi::speed() const { return m_speed; }

double CMidi::length() const { return m_length; }

double CMidi::position() const { return m_position; }

void CMidi::setPosition(double position) {
    if (std::isnan(position)) {
        return;
    }
    // Only stores the target: the playback thread moves there when it replays the list after a
    // pause.
    m_position = std::max(position, 0.0);
}

bool CMidi::isPaused() const { return m_paused; }

} // namespace orb
