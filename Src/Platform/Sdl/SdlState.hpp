#pragma once

#include "Platform/WindowSystem.hpp"

#include <chrono>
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
// The application window's geometry as last published (any thread; empty before a window).
WindowGeometry PublishedAppWindowGeometry();

// Waits until the window's published geometry differs from `seen` or the time has come, and
// returns the published geometry then (`seen` while another window's is published).
WindowGeometry WaitForPublishedGeometry(void* window, const WindowGeometry& seen,
                                        std::chrono::steady_clock::time_point until);

// The longest time WaitForWindowWork waits for an event or a wake-up, in place of its usual short
// waits; 0 goes back to those. A test makes it long, so that a wait that ends by running out of
// time shows a wake-up that did not arrive.
void SetLongestWindowThreadWait(int milliseconds);
// Waits of the window thread that ended because their time ran out, with no event and no wake-up
// (window thread).
std::uint64_t WindowThreadWaitsRunOut();

// Pointer motion anywhere on the X display of `appDisplay` (an Xlib Display*), watched on a
// connection of its own (PointerWatch.cpp): the descriptor that becomes readable when the pointer
// moves, or -1 where the display offers no way to watch it. Window thread only.
int PointerWatchDescriptor(void* appDisplay);
// The pointer's place on the screen of `appDisplay`, asked of the X server on the watch's
// connection; false where it cannot be asked (no watch open yet, the pointer on another screen).
bool ReadPointerOnDisplay(void* appDisplay, int& x, int& y);
// Takes what the watch received; true when the pointer moved since the last call.
bool TakePointerMotion();
void ClosePointerWatch();
// The pointer's place is read from the screen at the next turn of the window thread (after a
// warp, a move of the window), even when no motion was reported. Window thread only.
void ReadPointerAtNextTurn();
// Reads the pointer's place from the screen now when it is outside the application window.
void ReadPointerIfOutside();

// Events taken from SDL's queue and handed on so far (window thread).
std::uint64_t DispatchedEventCount();

// The pointer record (InputState.cpp). A motion to a client point of the application window;
// `moreMotionFollows` when the next queued event is motion too (a run of motion counts as one
// move).
void RecordPointerMotion(std::int32_t clientX, std::int32_t clientY, bool moreMotionFollows);
// The pointer put at a client point without moving there: the point before it is the same.
void PlacePointer(std::int32_t clientX, std::int32_t clientY);

} // namespace orb::platform
