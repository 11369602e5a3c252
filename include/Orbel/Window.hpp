#pragma once

#include <cstdint>
#include <string>

#include "Orbel/Graphics.hpp"
#include "Orbel/Types.hpp"

namespace orb {

class Image;

// Window styles: bit 1 = has a frame, bit 2 = resizable.
enum class WindowType : std::int32_t {
    NoFrame = 1,
    Fixed = 3,
    Sizeable = 7,
};

// The application window's state as of the last frame step.
struct WindowState {
    std::int32_t clientWidth = 0;
    std::int32_t clientHeight = 0;
    std::int32_t windowWidth = 0;
    std::int32_t windowHeight = 0;
    std::int32_t screenWidth = 0;
    std::int32_t screenHeight = 0;
    std::int32_t windowX = 0;
    std::int32_t windowY = 0;
    std::int32_t borderWidth = 0;
    std::int32_t borderHeight = 0;
    std::int32_t titleBarHeight = 0;
    std::int32_t taskbarX = 0;
    std::int32_t taskbarY = 0;
    std::int32_t taskbarWidth = 0;
    std::int32_t taskbarHeight = 0;
    std::int32_t taskbarSide = 0; // 0 bottom, 1 left, 2 top, 3 right
    std::int32_t windowType = 0; // a WindowType value
    bool fullScreen = false;
    bool cursorShown = true;
    bool cursorInClient = false;
    bool cursorInWindow = false;
    bool minimized = false;
    bool maximized = false;
    bool focused = false;
    bool resizePending = false;
    std::wstring title;
};

namespace Window {

const WindowState& GetState();
void SetTitle(const std::wstring& title);
bool SetIcon(const Image& image);
void SetStyle(WindowType type);
void SetPos(std::int32_t x, std::int32_t y);
void SetCursorPos(const Point& clientPos);
void ShowCursor(bool shown);
bool Resize(std::int32_t width, std::int32_t height);
bool ChangeScreenMode(bool fullScreen, std::int32_t width, std::int32_t height);
void Maximize();
void Minimize();
void Restore();
// Moves the window to the middle of the screen area the desktop's panels leave free.
void Centering();

orb::Size Size();
std::int32_t Width();
std::int32_t Height();
Point Center();

bool IsFullScreen();
bool IsMaximized();
bool IsMinimized();
bool IsFocused();
bool IsResizable();
bool HasFrame();

} // namespace Window

} // namespace orb
