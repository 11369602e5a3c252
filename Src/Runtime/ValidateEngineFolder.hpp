#pragma once

namespace orb {

// Checks that "engine/OrbelVersion" holds this engine's release number in its first four
// bytes (little-endian). On failure logs an error, shows a message box and returns false.
bool ValidateEngineFolder();

// The release number the engine folder must carry.
inline constexpr unsigned EngineFolderVersion = 20140501;

} // namespace orb
