#pragma once

namespace orb {

class LogFile;

// Makes `file` the log that is written out when the process dies from SIGABRT, SIGSEGV,
// SIGBUS, SIGFPE, SIGILL or SIGTERM, and at exit(). The handlers are installed once per
// process; each writes out the buffer, then lets the signal take its course as it would have
// without them (the previous disposition, re-raised). SIGTERM is the exception while another
// handler serves SIGINT (the window system turns both into a close request): it is then handed
// to that handler and the program ends in its own way.
void SetCrashLogFile(const LogFile* file);
// Forgets `file` if it is the one set (a log being closed).
void ClearCrashLogFile(const LogFile* file);

} // namespace orb
