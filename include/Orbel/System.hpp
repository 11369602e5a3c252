#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orb {

// Events that can end the frame loop; the enabled ones form the exit-event mask.
namespace ExitEvent {
inline constexpr std::int32_t CloseButton = 0x01; // close button, Alt+F4, window manager
inline constexpr std::int32_t EscapeKey = 0x02;
inline constexpr std::int32_t LeftClick = 0x04;
inline constexpr std::int32_t RightClick = 0x08;
inline constexpr std::int32_t Unfocus = 0x10;
inline constexpr std::int32_t AnyKey = 0x20;
inline constexpr std::int32_t Default = CloseButton | EscapeKey;
} // namespace ExitEvent

namespace System {

// The frame step: presents the frame drawn since the last call, advances window, input and
// timing, clears for the next frame. False when the program is to end.
bool Update();
// Ends the frame loop at the next frame step, whatever the exit-event mask.
void Exit();
// Replaces the set of exit events that end the frame loop (ExitEvent bits).
void SetExitEvent(std::int32_t flags);
// The event word seen by the last frame step.
std::int32_t PreviousEvent();
// Number of frame steps that reached the exit check.
std::int32_t FrameCount();

// The application takes over these exit events (ExitEvent bits): they no longer end the frame
// loop, whatever the exit-event mask, and TakenExitEvents() tells which of them each frame step
// saw, so that the application can decide (ask about unsaved work, then call Exit()). 0 gives
// them back to the mask.
void TakeOverExitEvents(std::int32_t flags);
// The taken-over exit events raised before the last frame step (0 when none).
std::int32_t TakenExitEvents();

// The program's arguments after its name. Those that do not start with "-" are paths, made
// absolute against the folder the program was started in (the engine may change folders
// before Main runs).
const std::vector<std::wstring>& Arguments();

} // namespace System

} // namespace orb
