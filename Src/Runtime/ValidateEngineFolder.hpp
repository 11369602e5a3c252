#pragma once

namespace orb {

// Checks that "engine/OrbelVersion" holds this engine's release number in its first four
// bytes (little-endian). On failure logs an error, shows a message box and returns false.
bool ValidateEngineFolder();

// Checks that the modules the engine loads on first use (the dialogs' and the image
// operations') are in the engine folder beside the program and belong to this build, without
// loading them. On failure logs the file and the reason, then an error, shows a message box and
// returns false.
bool ValidateEngineModules();

// The release number the engine folder must carry.
inline constexpr unsigned EngineFolderVersion = 20140501;

} // namespace orb
