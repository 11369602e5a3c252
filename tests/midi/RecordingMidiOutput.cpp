/*
 * Captures outgoing MIDI messages in a mutex-guarded list that can be read while more arrive. An
 * output stamps each message and adds it to the list, after passing it to a wrapped output if it
 * has one. The two openers build such outputs, standing alone or around what another opener
 * returned.
 */
#include "RecordingMidiOutput.hpp"

namespace orb::platform {

void MidiRecording::add(RecordedMidiMessage message) {
    std::lock_guard lock(m_mutex);
    m_messages.push_back(std::move(message));
}

std::vector<RecordedMidiMessage> MidiRecording::messages() const {
    std::lock_guard lock(m_mutex);
    return m_messages;
}

std::size_t MidiRecording::size() const {
    std::lock_guard lock(m_mutex);
    return m_messages.size();
}

void MidiRecording::clear() {
    std::lock_guard lock(m_mutex);
    m_messages.clear();
}

RecordingMidiOutput::RecordingMidiOutput(std::shared_ptr<MidiRecording> recording,
                                         std::unique_ptr<IMidiOutput> forward)
    : m_recording(std::move(recording)), m_forward(std::move(forward)) {}

void RecordingMidiOutput::sendShort(std::uint32_t message) {
    if (m_forward) {
        m_forward->sendShort(message);
    }
    RecordedMidiMessage entry;
    // Stamped before add takes the lock, so two threads sending at once could be stored out of
    // time order.
    entry.time = std::chrono::steady_clock::now();
    entry.shortMessage = message;
    m_recording->add(std::move(entry));
}

void RecordingMidiOutput::sendLong(std::span<const std::uint8_t> bytes) {
    if (m_forward) {
        m_forward->sendLong(bytes);
    }
    RecordedMidiMessage entry;
    entry.time = std::chrono::steady_clock::now();
    entry.isLong = true;
    // The span only borrows the sender's bytes, so the entry needs its own copy.
    entry.longBytes.assign(bytes.begin(), bytes.end());
    m_recording->add(std::move(entry));
}

MidiOutputOpener RecordingMidiOutputOpener(std::shared_ptr<MidiRecording> recording, MidiOutResult result) {
    return [recording = std::move(recording), result]() {
        MidiOutOpening opening;
        opening.result = result;
        if (result == MidiOutResult::Ok) {
            // The captured pointer is copied, not moved, so opening again adds to the same
            // recording.
            opening.output = std::make_unique<RecordingMidiOutput>(recording);
        }
        return opening;
    };
}

MidiOutputOpener RecordingInFrontOf(std::shared_ptr<MidiRecording> recording, MidiOutputOpener real) {
    return [recording = std::move(recording), real = std::move(real)]() {
        MidiOutOpening opening = real();
        // A failed opening goes back as it came, with no recorder around it.
        if (opening.result == MidiOutResult::Ok) {
            opening.output = std::make_unique<RecordingMidiOutput>(recording, std::move(opening.output));
        }
        return opening;
    };
}

} // namespace orb::platform
