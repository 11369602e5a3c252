#pragma once

#include <cstdint>

// State shared by the files of the SDL layer (not for use outside it).
namespace orb::platform {

void RegisterEngineEvents();
void SetAppWindowId(std::uint32_t id);
std::uint32_t AppWindowId();

// Publishes the application window's current geometry for readers on other threads (window
// thread: after every event pump and every task it ran for another thread).
void PublishAppWindowGeometry();

} // namespace orb::platform
