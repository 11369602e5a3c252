#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orb::platform {

// SDL video and the application window. Every function here belongs to the window thread
// (callers on other threads go through RunOnWindowThread). Window handles are SDL_Window*
// carried as void*.

// Starts SDL's video (once; later calls only report). Also sets the OpenGL framebuffer and
// context attributes that must be fixed before a window exists (3.3 core, RGB8 without alpha,
// depth 24, stencil 8, double buffered, single-sampled).
bool InitVideo();
// Stops SDL entirely (after every window is gone).
void QuitVideo();
std::string LastError();

// The primary display: its size and the part the desktop's panels leave free.
struct DisplayInfo {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t usableX = 0;
    std::int32_t usableY = 0;
    std::int32_t usableWidth = 0;
    std::int32_t usableHeight = 0;
};
DisplayInfo QueryDisplay();

// Full-screen display modes of the primary display (sizes, without repeats, largest first).
struct DisplayMode {
    std::int32_t width = 0;
    std::int32_t height = 0;
    friend bool operator==(const DisplayMode&, const DisplayMode&) = default;
};
std::vector<DisplayMode> ListDisplayModes();

// Frame styles of the engine's window types: 1 no frame, 3 fixed frame, 7 resizable frame.
// Creates the application window hidden, with OpenGL support, at an outer position.
void* CreateAppWindow(const std::string& titleUtf8, std::int32_t x, std::int32_t y, std::int32_t clientWidth,
                      std::int32_t clientHeight, std::int32_t windowType);
// Destroys the window and posts the quit event that ends the exit drain. False when there
// was no window.
bool DestroyAppWindow(void* window);

// Current geometry and placement of a window.
struct WindowGeometry {
    std::int32_t clientX = 0; // client area's top-left on the screen
    std::int32_t clientY = 0;
    std::int32_t clientWidth = 0;
    std::int32_t clientHeight = 0;
    std::int32_t borderLeft = 0; // frame added by the window manager (0 where unknown)
    std::int32_t borderTop = 0; // including the title bar
    std::int32_t borderRight = 0;
    std::int32_t borderBottom = 0;
    bool minimized = false;
    bool maximized = false;
    bool shown = false;
    bool inputFocus = false;
    bool fullScreen = false;
};
WindowGeometry QueryWindow(void* window);

void ShowAppWindow(void* window); // shows, raises and gives it the keyboard focus
void SetWindowTitle(void* window, const std::string& titleUtf8);
// 32 × 32 pixels, RGBA bytes, rows top-down.
bool SetWindowIcon(void* window, const std::uint8_t* rgba32x32);
// Moves the window so that its outer top-left corner lands at (x, y).
void SetWindowOuterPosition(void* window, std::int32_t x, std::int32_t y);
void SetWindowClientSize(void* window, std::int32_t width, std::int32_t height);
void SetWindowType(void* window, std::int32_t windowType);
void MaximizeWindow(void* window);
void MinimizeWindow(void* window);
void RestoreWindow(void* window);
// Full screen at the given display size, or back to a window of that client size.
bool SetWindowFullScreen(void* window, bool fullScreen, std::int32_t width, std::int32_t height);

void ShowCursor(bool shown);
// Moves the pointer to a client point of the window.
void WarpCursor(void* window, std::int32_t clientX, std::int32_t clientY);
// Keeps the pointer inside the client rectangle (0, 0, width, height), or frees it.
bool ConfineCursor(void* window, bool confine, std::int32_t width, std::int32_t height);

// The minimum client size the user can drag the window to.
inline constexpr std::int32_t MinimumTrackWidth = 20;
inline constexpr std::int32_t MinimumTrackHeight = 80;

} // namespace orb::platform
