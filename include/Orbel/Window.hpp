#pragma once

/// \file
/// The application window: its state, title, icon, style, position, size and screen mode.

#include <cstdint>
#include <string>

#include "Orbel/Graphics.hpp"
#include "Orbel/Types.hpp"

namespace orb {

class Image;

/// Window styles: bit 1 = has a frame, bit 2 = resizable.
enum class WindowType : std::int32_t {
    NoFrame = 1, ///< No frame and no title bar (also the style of a full-screen window).
    Fixed = 3, ///< A frame and a title bar; the user cannot resize it.
    Sizeable = 7, ///< A frame and a title bar; the user may resize and maximize it.
};

/// The application window's state as of the last frame step, in pixels.
struct WindowState {
    std::int32_t clientWidth = 0; ///< Width of the client area (the part the frame is drawn into).
    std::int32_t clientHeight = 0; ///< Height of the client area.
    std::int32_t windowWidth = 0; ///< Width of the window with its frame.
    std::int32_t windowHeight = 0; ///< Height of the window with its frame.
    std::int32_t screenWidth = 0; ///< Width of the display the window is on.
    std::int32_t screenHeight = 0; ///< Height of the display the window is on.
    std::int32_t windowX = 0; ///< Left edge of the window's frame on the desktop.
    std::int32_t windowY = 0; ///< Top edge of the window's frame on the desktop.
    std::int32_t borderWidth = 0; ///< Width of the frame's left border.
    std::int32_t borderHeight = 0; ///< Height of the frame's bottom border.
    std::int32_t titleBarHeight = 0; ///< Height of the frame above the client area.
    std::int32_t taskbarX = 0; ///< Left edge of the desktop's panel, from the display's left edge.
    std::int32_t taskbarY = 0; ///< Top edge of the desktop's panel, from the display's top edge.
    std::int32_t taskbarWidth = 0; ///< Width of the desktop's panel (0 without one).
    std::int32_t taskbarHeight = 0; ///< Height of the desktop's panel (0 without one).
    std::int32_t taskbarSide = 0; ///< The panel's side: 0 bottom, 1 left, 2 top, 3 right.
    std::int32_t windowType = 0; ///< The style, a WindowType value.
    bool fullScreen = false; ///< True in full-screen mode.
    bool cursorShown = true; ///< False after ShowCursor(false).
    bool cursorInClient = false; ///< The pointer is over the client area.
    bool cursorInWindow = false; ///< The pointer is over the window, frame included.
    bool minimized = false; ///< The window is minimized.
    bool maximized = false; ///< The window is maximized.
    bool focused = false; ///< The window has the keyboard focus.
    bool resizePending = false; ///< Always false after a frame step: a resize is taken in by the step itself.
    std::wstring title; ///< The title set last ("Orbel App" at first).
};

/// The application window. Every function does nothing (or gives false, zero or the empty
/// state) when the engine is not running.
namespace Window {

/// The window's state as of the last frame step (all zero when the engine is not running).
const WindowState& GetState();
/// Sets the text of the title bar.
void SetTitle(const std::wstring& title);
/// Sets the window's icon from a picture, scaled to 32 × 32.
///
/// False for an empty picture; false with an error entry when the picture cannot be scaled or
/// the window system refuses the icon.
bool SetIcon(const Image& image);
/// Changes the window's style; the window keeps its top-left corner. Ignored in full-screen
/// mode. A maximized window is restored first. Waits for the desktop to reframe the window
/// (about a second at most).
void SetStyle(WindowType type);
/// Moves the window's frame to (x, y) on the desktop. Ignored in full-screen mode.
void SetPos(std::int32_t x, std::int32_t y);
/// Moves the pointer to a point of the client area.
void SetCursorPos(const Point& clientPos);
/// Shows or hides the pointer over the window.
void ShowCursor(bool shown);
/// Gives the client area a new size and centres the window on the screen.
///
/// False with a fail entry in full-screen mode (use ChangeScreenMode there); true otherwise.
bool Resize(std::int32_t width, std::int32_t height);
/// Switches between full-screen and window mode with a client area of width × height.
///
/// The size must be one of Graphics::GetFullscreenResolutions(), in either mode: another is
/// refused with a fail entry. False with an error entry when the display cannot change to it.
/// Leaving full-screen mode makes the window Fixed and centres it. True when nothing needs to
/// change.
bool ChangeScreenMode(bool fullScreen, std::int32_t width, std::int32_t height);
/// Maximizes a Sizeable window. In full-screen mode or with another style it does nothing but
/// write a fail entry (once per run).
void Maximize();
/// Minimizes the window. Ignored in full-screen mode.
void Minimize();
/// Brings a minimized or maximized window back to its normal size. Ignored in full-screen mode.
void Restore();
/// Moves the window to the middle of the screen area the desktop's panels leave free. Ignored
/// in full-screen mode.
void Centering();

/// The client area's size (from GetState()).
orb::Size Size();
/// The client area's width.
std::int32_t Width();
/// The client area's height.
std::int32_t Height();
/// The middle of the client area, in client pixels (rounded down).
Point Center();

/// True in full-screen mode.
bool IsFullScreen();
/// True while the window is maximized.
bool IsMaximized();
/// True while the window is minimized.
bool IsMinimized();
/// True while the window has the keyboard focus.
bool IsFocused();
/// True when the style lets the user resize the window (Sizeable).
bool IsResizable();
/// True when the style has a frame (Fixed or Sizeable).
bool HasFrame();

} // namespace Window

} // namespace orb
