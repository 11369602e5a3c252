#pragma once

/// \file
/// The frame loop, the events that end it, and the program's arguments.

#include <cstdint>
#include <string>
#include <vector>

namespace orb {

/// Events that can end the frame loop; the enabled ones form the exit-event mask.
namespace ExitEvent {
inline constexpr std::int32_t CloseButton = 0x01; ///< Close button, Alt+F4, window manager.
inline constexpr std::int32_t EscapeKey = 0x02; ///< The Escape key.
inline constexpr std::int32_t LeftClick = 0x04; ///< A left click in the window.
inline constexpr std::int32_t RightClick = 0x08; ///< A right click in the window.
inline constexpr std::int32_t Unfocus = 0x10; ///< The window lost the keyboard focus.
inline constexpr std::int32_t AnyKey = 0x20; ///< Any key of the keyboard (Escape included).
inline constexpr std::int32_t Default = CloseButton | EscapeKey; ///< The mask a program starts with.
} // namespace ExitEvent

/// The frame loop and the program's arguments.
namespace System {

/// The frame step: presents the frame drawn since the last call, advances window, input and
/// timing, clears for the next frame. False when the program is to end.
///
/// The first call shows the window. Each later call presents the frame and waits for the
/// display's pace. It returns false on an enabled exit event or Exit() (with an info entry
/// naming it), when the frame could not be drawn or presented or the window could not be
/// resized (an error entry), when fonts or textures are made and released in each of 30 frames
/// in a row (an error entry and a message box; `[Asset] bEnableWarning=false` in the engine
/// folder's config.ini turns this off), and when the engine is not running.
bool Update();
/// Ends the frame loop at the next frame step, whatever the exit-event mask.
void Exit();
/// Replaces the set of exit events that end the frame loop (ExitEvent bits). Does nothing when
/// the engine is not running.
void SetExitEvent(std::int32_t flags);
/// The event word seen by the last frame step: every ExitEvent bit raised before it, enabled or
/// not, and 0x10000000 once Exit() was called (0 when the engine is not running).
std::int32_t PreviousEvent();
/// Number of frame steps that reached the exit check (0 when the engine is not running).
std::int32_t FrameCount();

/// Takes over exit events (ExitEvent bits): they no longer end the frame loop, whatever the
/// exit-event mask, and TakenExitEvents() tells which of them each frame step saw, so that the
/// application can decide (ask about unsaved work, then call Exit()). 0 gives them back to the
/// mask.
void TakeOverExitEvents(std::int32_t flags);
/// The taken-over exit events raised before the last frame step (0 when none).
std::int32_t TakenExitEvents();

/// The program's arguments after its name. Those that do not start with "-" are paths, made
/// absolute against the folder the program was started in (the engine may change folders
/// before Main runs).
const std::vector<std::wstring>& Arguments();

} // namespace System

} // namespace orb
