#pragma once

#include "Orbel/Image.hpp"

#include <string>

namespace tessel {

// One recovery file holds both the picture and the path of the file it belongs to, so that
// the two are always written and read together: a PNG with the path in a private ancillary
// chunk ("paTh", the path's bytes) before its end, which picture decoders pass over.

// Writes the file under `temporary` (flushed to the disk), then renames it to `path`, so that
// `path` always holds a complete earlier or new file. False when any step fails (nothing is
// left under `temporary` then).
bool WriteRecoveryFile(const std::string& path, const std::string& temporary, const orb::Image& picture,
                       const std::string& source);

struct RecoveredWork {
    orb::Image picture; // empty when the file is missing or does not decode
    std::wstring source; // empty for a new picture (or a file without the chunk)
};

// Reads a recovery file written by WriteRecoveryFile.
RecoveredWork ReadRecoveryFile(const std::string& path);

// The path kept in a recovery file's chunk (empty when there is none).
std::string ReadRecoverySource(const std::string& path);

} // namespace tessel
