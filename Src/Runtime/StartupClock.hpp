#pragma once

// How long each start-up step takes, from the start of the process: every step's time goes to
// the log at debug level, so that a slow start can be traced to its step on the user's machine.

namespace orb {

class StartupClock {
public:
    // The step just finished; its time and the time since the process started are logged.
    static void step(const wchar_t* name);
};

} // namespace orb
