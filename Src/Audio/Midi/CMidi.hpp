#pragma once

#include "Audio/Midi/IOrbelMidi.hpp"
#include "Audio/Midi/MidiEvent.hpp"
#include "Audio/Midi/PreciseWait.hpp"
#include "Platform/MidiOut.hpp"

#include <array>
#include <atomic>
#include <memory>
#include <thread>

namespace orb {

class CMidi final : public IOrbelMidi {
public:
    // Sounds through the built-in General MIDI synthesiser, set up as the connected
    // configuration says.
    CMidi();
    // Sounds through whatever `opener` opens (tests record the messages instead).
    explicit CMidi(platform::MidiOutputOpener opener, PreciseWaitTuning tuning = {});
    ~CMidi() override;
    CMidi(const CMidi&) = delete;
    CMidi& operator=(const CMidi&) = delete;

    void connect(const INIReader* config) override;
    bool init() override;
    bool open(const std::wstring& path) override;
    bool play(bool loop) override;
    void pause() override;
    void stop() override;
    bool isPlaying() const override;
    double ticksToMilliseconds(std::uint32_t ticks) const override;
    std::optional<double> takeVolumeChange() override;
    void setVolume(double volume) override;
    double volume() const override;
    void setSpeed(double speed) override;
    double speed() const override;
    double length() const override;
    double position() const override;
    void setPosition(double position) override;
    bool isPaused() const override;

    // The first event of the loaded file (null when none is loaded).
    const MidiEvent* events() const { return m_head; }

private:
    enum PlayMode : int { PassFinished = 0, PlayOnce = 1, Loop = 2 };

    // What the playback thread alone keeps.
    struct PlaybackState {
        const MidiEvent* current = nullptr;
        std::array<std::uint8_t, 16> channelVolume{};
        double volumeFactor = 1.0;
        bool seeking = false;
        double elapsed = 0.0;
        std::array<std::array<std::uint8_t, 128>, 16> notes{};
        PreciseWait::Clock::time_point due; // when the last event waited for was due
    };

    void stopAndRelease();
    void waitUntilSuspended();
    void silence();

    // The playback thread and its steps.
    void playbackThread();
    void suspendUntilResumed(bool pauseHere);
    void restartForSeek(PlaybackState& state);
    void applyVolumeChange(PlaybackState& state);
    void dispatch(PlaybackState& state, const MidiEvent& event);
    void finishSeek(PlaybackState& state);
    void sendShort(std::uint8_t status, std::uint8_t data1, std::uint8_t data2);

    const INIReader* m_config = nullptr;
    platform::MidiOutputOpener m_opener;
    std::thread m_thread;
    std::unique_ptr<platform::IMidiOutput> m_output;
    std::unique_ptr<MidiEventHeap> m_heap;
    std::atomic<double> m_volume{1.0};
    std::atomic<double> m_speed{1.0};
    std::atomic<double> m_position{0.0};
    double m_length = 0.0;
    std::uint16_t m_division = 0;
    bool m_deviceOpen = false;
    bool m_fileLoaded = false;
    std::atomic<bool> m_playing{false};
    std::atomic<bool> m_volumeChanged{false};
    std::atomic<bool> m_paused{false};

    // Shared between the caller and the playback thread.
    MidiEvent* m_head = nullptr;
    std::atomic<std::uint32_t> m_tempo{500000};
    std::atomic<int> m_playMode{PassFinished};
    std::atomic<bool> m_suspended{false};
    PreciseWait m_wait;
};

} // namespace orb
