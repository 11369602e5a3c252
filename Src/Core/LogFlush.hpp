#pragma once

namespace orb {

// Has the engine's log write out what it holds (before a message box is shown, so that the log
// it may point the user to is complete). Nothing without an engine.
void FlushLog();

} // namespace orb
