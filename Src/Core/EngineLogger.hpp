#pragma once

namespace orb {

class IOrbelLogger;

// The logger that `Log()` and its siblings write to. The engine installs its logger once it is
// running and removes it before the logger goes; without one, entries go to the debugger output
// alone. Any thread may log while one is installed.
void InstallEngineLogger(IOrbelLogger* logger);
IOrbelLogger* InstalledEngineLogger();

} // namespace orb
