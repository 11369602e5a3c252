#pragma once

namespace orb::platform {

// In the sanitizer build: keeps the GL driver libraries that the GL library loaded (Mesa's
// *_dri.so, libgallium) mapped until the process ends. The GL library unloads them when the
// display closes, before the leak check at exit, which then cannot tell whose allocations the
// driver's own leftovers are; kept, they are named and the suppression file can list them.
// Does nothing in other builds. Called once the first GL context is made.
void KeepGlDriverLoadedForLeakReports();

} // namespace orb::platform
