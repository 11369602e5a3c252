#include "Audio/Midi/CMidi.hpp"

#include "Audio/Midi/SmfReader.hpp"

#include <algorithm>
#include <chrono>
#include <span>

namespace orb {

namespace {
constexpr double kLongestWaitMs = 86400000.0; // a day
constexpr auto kCatchUpLimit = std::chrono::seconds(1);
} // namespace

void CMidi::sendShort(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) {
    m_output->sendShort(status | static_cast<std::uint32_t>(data1) << 8 | static_cast<std::uint32_t>(data2) << 16);
}

// Sounds nothing and parks the thread until it is resumed or playback ends. At the end of a
// play-once pass the thread pauses itself, once everything is silent.
void CMidi::suspendUntilResumed(bool pauseHere) {
    silence();
    m_suspended = true;
    if (pauseHere) {
        m_paused = true;
    }
    m_wait.wake();
    m_wait.block([this] { return !m_paused.load() || !m_playing.load(); });
    m_suspended = false;
    m_wait.wake();
}

// After a pause the list is replayed from its head without waiting up to the position,
// sending controllers and programs and collecting the notes that sound there.
void CMidi::restartForSeek(PlaybackState& state) {
    state.seeking = true;
    state.elapsed = 0.0;
    state.notes = {};
    state.current = m_head;
    state.due = PreciseWait::Clock::now();
    m_tempo = 500000;
}

void CMidi::applyVolumeChange(PlaybackState& state) {
    if (const std::optional<double> volume = takeVolumeChange()) {
        state.volumeFactor = *volume;
        for (int channel = 0; channel < 16; ++channel) {
            sendShort(static_cast<std::uint8_t>(0xB0 + channel), 7,
                      static_cast<std::uint8_t>(state.channelVolume[channel] * state.volumeFactor));
        }
    }
}

void CMidi::dispatch(PlaybackState& state, const MidiEvent& event) {
    const std::uint8_t status = event.status;
    if (status == 0xFF) {
        if (const std::optional<std::uint32_t> tempo = TempoOf(event)) {
            m_tempo = *tempo;
        }
        return;
    }
    if (status == 0xF0) {
        m_output->sendLong(std::span<const std::uint8_t>(event.data, event.length));
        return;
    }
    if (status < 0x80 || status == 0xF7) {
        return; // the end of a merged list, and escaped bytes, send nothing
    }
    const int type = status & 0xF0;
    const int channel = status & 0x0F;
    if (type == 0xB0 && event.data1 == 7 && status < 0xF0) {
        state.channelVolume[channel] = event.data2;
        sendShort(status, 7, static_cast<std::uint8_t>(event.data2 * state.volumeFactor));
        return;
    }
    if (state.seeking && status < 0xF0 && (type == 0x80 || type == 0x90)) {
        state.notes[channel][event.data1 & 0x7F] = type == 0x90 ? event.data2 : 0;
        return;
    }
    sendShort(status, event.data1, event.data2);
}

void CMidi::finishSeek(PlaybackState& state) {
    for (int channel = 0; channel < 16; ++channel) {
        for (int note = 0; note < 128; ++note) {
            if (const std::uint8_t velocity = state.notes[channel][note]) {
                sendShort(static_cast<std::uint8_t>(0x90 + channel), static_cast<std::uint8_t>(note), velocity);
            }
        }
    }
    state.seeking = false;
    state.due = PreciseWait::Clock::now(); // the rest of the song is timed from here
}

void CMidi::playbackThread() {
    m_wait.prepareCurrentThread();
    PlaybackState state;
    state.due = PreciseWait::Clock::now();
    state.channelVolume.fill(100);
    const auto interrupted = [this] { return m_paused.load() || !m_playing.load(); };

    while (m_playing) {
        if (!state.current) {
            if (m_playMode == PassFinished) {
                // The end of a play-once pass: pause here; the next play starts from the top.
                m_position = 0.0;
                suspendUntilResumed(true);
                if (!m_playing) {
                    break;
                }
                restartForSeek(state);
            } else {
                if (m_length <= 0.0 && m_playMode == Loop) {
                    m_wait.wait(10.0, interrupted); // a loop with no playing time would spin
                }
                state.current = m_head;
                m_tempo = 500000;
                m_position = 0.0;
                if (state.seeking) {
                    // The position lay past the end: the next lap starts at the top, at once,
                    // with nothing of the pass that was skipped through left to sound.
                    state.seeking = false;
                    state.elapsed = 0.0;
                    state.notes = {};
                    state.due = PreciseWait::Clock::now();
                }
            }
            if (m_playMode == PlayOnce) {
                m_playMode = PassFinished;
            }
        }
        if (m_paused) {
            suspendUntilResumed(false);
            if (!m_playing) {
                break;
            }
            restartForSeek(state);
            // Resumed to play once: this pass is that once, not one more before it.
            if (m_playMode == PlayOnce) {
                m_playMode = PassFinished;
            }
        }
        if (!state.current) {
            continue; // nothing loaded to play
        }
        const MidiEvent& event = *state.current;
        if (event.delta != 0) {
            double ms = ticksToMilliseconds(event.delta);
            if (state.seeking) {
                const double target = m_position;
                if (state.elapsed + ms <= target) {
                    state.elapsed += ms;
                    ms = 0.0;
                } else {
                    // This event lies beyond the position: sound what plays there, then wait
                    // only the part of the delta after it.
                    ms = state.elapsed + ms - target;
                    state.elapsed = target;
                    finishSeek(state);
                }
            }
            if (!state.seeking && ms > 0.0) {
                m_position = m_position + ms;
                // Each event is due a delta after the previous one was due, not after it was
                // sent, so that late wake-ups do not add up over a song.
                const auto now = PreciseWait::Clock::now();
                state.due += std::chrono::duration_cast<PreciseWait::Clock::duration>(
                    std::chrono::duration<double, std::milli>(std::min(ms, kLongestWaitMs)));
                if (state.due + kCatchUpLimit < now) {
                    state.due = now; // far behind (a stalled machine): do not rush to catch up
                }
                double left = 0.0;
                if (!m_wait.waitUntil(state.due, interrupted, &left)) {
                    // Cut short: the position is where the wait stopped, the event unsent.
                    m_position = m_position - left;
                    continue;
                }
            }
        }
        applyVolumeChange(state);
        dispatch(state, event);
        if (state.seeking && state.elapsed >= m_position) {
            finishSeek(state);
        }
        state.current = event.next;
    }
}

} // namespace orb
