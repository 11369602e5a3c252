/*
 * Connects the platform's MIDI output to the engine's log: once the callback is registered, each
 * report becomes a log entry of the same level, its text widened on the way.
 */
#include "Audio/Midi/MidiOutLog.hpp"

#include "Orbel/Log.hpp"
#include "Orbel/Text.hpp"
#include "Platform/MidiOut.hpp"

namespace orb {

namespace {
void ReportToLog(platform::MidiOutLogLevel level, const std::string& text) {
    switch (level) {
    case platform::MidiOutLogLevel::Fail: Log(LogLevel::Fail, NarrowToWide(text)); break;
    case platform::MidiOutLogLevel::Info: Log(LogLevel::Info, NarrowToWide(text)); break;
    case platform::MidiOutLogLevel::Debug: Log(LogLevel::Debug, NarrowToWide(text)); break;
    }
}
} // namespace

void SendMidiOutputReportsToLog() { platform::SetMidiOutLog(&ReportToLog); }

} // namespace orb
