#pragma once

#include <cstdint>

// State shared by the files of the SDL layer (not for use outside it).
namespace orb::platform {

void RegisterEngineEvents();
// Whether a test script drives the program through the X-property handshake (ORB_TEST_SYNC=1).
bool TestSyncEnabled();
void SetAppWindowId(std::uint32_t id);
std::uint32_t AppWindowId();

// Publishes the application window's current geometry for readers on other threads (window
// thread: after every event pump and every task it ran for another thread).
void PublishAppWindowGeometry();

// Events taken from SDL's queue and handed on so far (window thread).
std::uint64_t DispatchedEventCount();

// The pointer record (InputState.cpp). A motion to a screen point; `moreMotionFollows` when the
// next queued event is motion too (a run of motion counts as one move).
void RecordPointerMotion(std::int32_t screenX, std::int32_t screenY, bool moreMotionFollows);
// The application window's client origin on the screen.
void RecordClientOrigin(std::int32_t x, std::int32_t y);

} // namespace orb::platform
