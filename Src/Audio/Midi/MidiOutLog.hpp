#pragma once

namespace orb {

// Has the MIDI output report to the engine's log: its failures at fail level, its set-up at
// info level and the synthesiser's own messages at debug level.
void SendMidiOutputReportsToLog();

} // namespace orb
