#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace orb {

class INIReader;

// Playback of Standard MIDI Files through the MIDI output, on a thread of its own.
class IOrbelMidi {
public:
    // Stops playback, releases the file and closes the output.
    virtual ~IOrbelMidi() = default;
    // The settings read when the output opens: the optional keys "MIDI.sSoundFont" (a
    // SoundFont file), "MIDI.sAudioDriver" (a FluidSynth audio driver name; "file" renders
    // into "MIDI.sOutputFile", a WAV file, in real time). Null: the defaults.
    virtual void connect(const INIReader* config) = 0;
    // Opens the MIDI output; logs the reason and returns false when it cannot.
    virtual bool init() = 0;
    // Loads a file (opening the output first when needed); any earlier file is released.
    virtual bool open(const std::wstring& path) = 0;
    // Starts playback once (false) or in a loop (true), or resumes a paused playback.
    virtual bool play(bool loop) = 0;
    virtual void pause() = 0;
    // Pauses and moves back to the start.
    virtual void stop() = 0;
    virtual bool isPlaying() const = 0;
    // Ticks in milliseconds with the current tempo, division and speed.
    virtual double ticksToMilliseconds(std::uint32_t ticks) const = 0;
    // The volume when it changed since the last call (which clears the change), else nothing.
    virtual std::optional<double> takeVolumeChange() = 0;
    // 0..1, scaling every channel's volume controller.
    virtual void setVolume(double volume) = 0;
    virtual double volume() const = 0;
    // 0.1..10; takes effect at the next delta.
    virtual void setSpeed(double speed) = 0;
    virtual double speed() const = 0;
    // The playing time of the loaded file in milliseconds.
    virtual double length() const = 0;
    virtual double position() const = 0;
    // Where a paused playback resumes, in milliseconds.
    virtual void setPosition(double position) = 0;
    virtual bool isPaused() const = 0;
};

} // namespace orb
