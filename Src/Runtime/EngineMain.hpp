#pragma once

namespace orb {

// Runs the whole program on the calling thread, which becomes the window thread: locale,
// engine object, log, start-up, the main thread running `appMain`, the window thread's
// loop, the exit drain and shutdown. Returns the process exit code (0, or -1 when start-up
// fails).
int RunEngine(void (*appMain)());

} // namespace orb
