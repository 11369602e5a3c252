#pragma once

#include <cstdint>
#include <ctime>
#include <optional>

#include "Orbel/Text.hpp"

namespace orb {

// A moment as the local calendar and clock show it; nothing when the moment cannot be shown.
std::optional<DateTime> LocalDateTime(std::time_t seconds, std::int32_t millisecond);

} // namespace orb
