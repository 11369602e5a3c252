#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>

namespace orb::platform {

// Result of opening a MIDI output, with the numeric values of the classic MIDI output
// result codes, which the MIDI subsystem turns into its log messages.
enum class MidiOutResult : std::uint32_t {
    Ok = 0,
    BadDeviceId = 2, // the requested device does not exist (no usable instrument set)
    Allocated = 4, // the device is in use by another application
    NoMemory = 7, // out of memory
    InvalidParam = 11, // a pointer or structure was invalid
    NoDevice = 68, // no output port (no audio device to sound through)
};

// A MIDI output port. Both calls are synchronous: the message has been handed to the
// device when they return. Called from one thread at a time.
class IMidiOutput {
public:
    virtual ~IMidiOutput() = default;

    // A channel or system message packed as status | data1 << 8 | data2 << 16.
    virtual void sendShort(std::uint32_t message) = 0;

    // A system-exclusive message as stored in a file: 0xF0 first, usually 0xF7 last.
    virtual void sendLong(std::span<const std::uint8_t> bytes) = 0;
};

struct MidiOutOpening {
    MidiOutResult result = MidiOutResult::NoDevice;
    std::unique_ptr<IMidiOutput> output; // set exactly when result is Ok
};

// Opens an output port; the MIDI subsystem calls it when it opens its device.
using MidiOutputOpener = std::function<MidiOutOpening()>;

// Opens this platform's General MIDI output with its default set-up (the built-in synthesiser
// and the desktop's audio output).
MidiOutOpening OpenSystemMidiOutput();

} // namespace orb::platform
