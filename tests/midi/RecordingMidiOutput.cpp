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

RecordingMidiOutput::RecordingMidiOutput(std::shared_ptr<MidiRecording> recording)
    : m_recording(std::move(recording)) {}

void RecordingMidiOutput::sendShort(std::uint32_t message) {
    RecordedMidiMessage entry;
    entry.time = std::chrono::steady_clock::now();
    entry.shortMessage = message;
    m_recording->add(std::move(entry));
}

void RecordingMidiOutput::sendLong(std::span<const std::uint8_t> bytes) {
    RecordedMidiMessage entry;
    entry.time = std::chrono::steady_clock::now();
    entry.isLong = true;
    entry.longBytes.assign(bytes.begin(), bytes.end());
    m_recording->add(std::move(entry));
}

MidiOutputOpener RecordingMidiOutputOpener(std::shared_ptr<MidiRecording> recording, MidiOutResult result) {
    return [recording = std::move(recording), result]() {
        MidiOutOpening opening;
        opening.result = result;
        if (result == MidiOutResult::Ok) {
            opening.output = std::make_unique<RecordingMidiOutput>(recording);
        }
        return opening;
    };
}

} // namespace orb::platform
