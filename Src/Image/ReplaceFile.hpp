#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orb {

// Writes a complete file so that a picture already at `path` is only ever replaced by a
// complete new one: the parent folder is created if needed, the bytes go to a temporary file in
// the same folder, and that file is renamed over `path` only when every byte was written.
// On failure the temporary file is removed and `path` is left as it was. Empty `bytes` (an
// encoder that failed) write nothing and give false.
bool WriteFileReplacing(const std::wstring& path, const std::vector<std::uint8_t>& bytes);

} // namespace orb
