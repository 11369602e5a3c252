/*
 * Forwards the public MIDI calls to the engine's MIDI service, which keeps the song and its
 * playing state; nothing is stored here. A program opens a file first and then plays it. Without
 * the service, open and play return false, the commands and setters do nothing, and the getters
 * return false or zero.
 */
#include "Orbel/Midi.hpp"

#include "Audio/Midi/IOrbelMidi.hpp"
#include "Runtime/OrbelEngine.hpp"

namespace orb::Midi {

bool Open(const std::wstring& path) {
    IOrbelMidi* midi = OrbelEngine::GetMidi();
    return midi != nullptr && midi->open(path);
}

bool Play(bool loop) {
    IOrbelMidi* midi = OrbelEngine::GetMidi();
    // CMidi also returns false when a pass is already playing, so false does not have to mean
    // silence.
    return midi != nullptr && midi->play(loop);
}

void Pause() {
    if (IOrbelMidi* midi = OrbelEngine::GetMidi()) {
        midi->pause();
    }
}

void Stop() {
    if (IOrbelMidi* midi = OrbelEngine::GetMidi()) {
        midi->stop();
    }
}

bool IsPlaying() {
    const IOrbelMidi* midi = OrbelEngine::GetMidi();
    return midi != nullptr && midi->isPlaying();
}

bool IsPaused() {
    const IOrbelMidi* midi = OrbelEngine::GetMidi();
    return midi != nullptr && midi->isPaused();
}

double GetLength() {
    const IOrbelMidi* midi = OrbelEngine::GetMidi();
    return midi != nullptr ? midi->length() : 0.0;
}

double GetPosition() {
    const IOrbelMidi* midi = OrbelEngine::GetMidi();
    return midi != nullptr ? midi->position() : 0.0;
}

void SetPosition(double milliseconds) {
    if (IOrbelMidi* midi = OrbelEngine::GetMidi()) {
        midi->setPosition(milliseconds);
    }
}

void SetVolume(double volume) {
    if (IOrbelMidi* midi = OrbelEngine::GetMidi()) {
        midi->setVolume(volume);
    }
}

double GetVolume() {
    const IOrbelMidi* midi = OrbelEngine::GetMidi();
    // Zero can mean a missing service as well as a volume turned fully down.
    return midi != nullptr ? midi->volume() : 0.0;
}

void SetSpeed(double speed) {
    if (IOrbelMidi* midi = OrbelEngine::GetMidi()) {
        midi->setSpeed(speed);
    }
}

double GetSpeed() {
    const IOrbelMidi* midi = OrbelEngine::GetMidi();
    return midi != nullptr ? midi->speed() : 0.0;
}

} // namespace orb::Midi
