#pragma once

#include "Platform/MidiOut.hpp"

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace orb::platform {

// One message handed to a recording output, with the moment it arrived.
struct RecordedMidiMessage {
    std::chrono::steady_clock::time_point time;
    bool isLong = false;
    std::uint32_t shortMessage = 0; // status | data1 << 8 | data2 << 16
    std::vector<std::uint8_t> longBytes; // the bytes of a long message

    std::uint8_t status() const { return static_cast<std::uint8_t>(shortMessage & 0xFF); }
    std::uint8_t data1() const { return static_cast<std::uint8_t>((shortMessage >> 8) & 0xFF); }
    std::uint8_t data2() const { return static_cast<std::uint8_t>((shortMessage >> 16) & 0xFF); }
};

// The messages a recording output has received, shared with whoever inspects them (the
// output itself belongs to the MIDI subsystem and may be gone by then).
class MidiRecording {
public:
    void add(RecordedMidiMessage message);
    std::vector<RecordedMidiMessage> messages() const;
    std::size_t size() const;
    void clear();

private:
    mutable std::mutex m_mutex;
    std::vector<RecordedMidiMessage> m_messages;
};

// An output that keeps every message with its arrival time instead of sounding it, or, given
// another output, hands each message on and keeps the moment that output returned.
class RecordingMidiOutput final : public IMidiOutput {
public:
    explicit RecordingMidiOutput(std::shared_ptr<MidiRecording> recording,
                                 std::unique_ptr<IMidiOutput> forward = nullptr);
    void sendShort(std::uint32_t message) override;
    void sendLong(std::span<const std::uint8_t> bytes) override;

private:
    std::shared_ptr<MidiRecording> m_recording;
    std::unique_ptr<IMidiOutput> m_forward;
};

// An opener that hands out recording outputs writing into the given recording, or fails
// with the given result when it is not Ok.
MidiOutputOpener RecordingMidiOutputOpener(std::shared_ptr<MidiRecording> recording,
                                           MidiOutResult result = MidiOutResult::Ok);

// An opener that opens `real` and records, in front of it, when each message was handed over.
MidiOutputOpener RecordingInFrontOf(std::shared_ptr<MidiRecording> recording, MidiOutputOpener real);

} // namespace orb::platform
