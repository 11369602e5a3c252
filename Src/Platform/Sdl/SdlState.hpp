#pragma once

#include <cstdint>

// State shared by the files of the SDL layer (not for use outside it).
namespace orb::platform {

void RegisterEngineEvents();
void SetAppWindowId(std::uint32_t id);
std::uint32_t AppWindowId();

} // namespace orb::platform
