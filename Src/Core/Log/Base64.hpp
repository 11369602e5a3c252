#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orb {

// Standard alphabet, "=" padding, no line breaks.
std::wstring Base64Encode(const std::vector<std::uint8_t>& bytes);

} // namespace orb
