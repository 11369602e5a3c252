/*
 * Wraps the window service in free functions. Commands are forwarded to it and skipped when it is
 * absent, while the size and mode queries read fields of the WindowState that GetState returns.
 * With no window that state is one shared empty object, so the queries need no null checks of
 * their own.
 */
#include "Orbel/Window.hpp"

#include "Runtime/OrbelEngine.hpp"
#include "Window/CWindow.hpp"

namespace orb::Window {

namespace {

const WindowState& Empty() {
    // Static because GetState returns a reference: an ordinary local would be gone before the
    // caller read it.
    static const WindowState empty;
    return empty;
}

} // namespace

const WindowState& GetState() {
    IOrbelWindow* w = OrbelEngine::GetWindow();
    return w != nullptr ? w->getState() : Empty();
}

void SetTitle(const std::wstring& title) {
    if (IOrbelWindow* w = OrbelEngine::GetWindow()) {
        w->setTitle(title);
    }
}

bool SetIcon(const Image& image) {
    IOrbelWindow* w = OrbelEngine::GetWindow();
    return w != nullptr && w->setIcon(image);
}

void SetStyle(WindowType type) {
    if (IOrbelWindow* w = OrbelEngine::GetWindow()) {
        w->setStyle(type);
    }
}

void SetPos(std::int32_t x, std::int32_t y) {
    if (IOrbelWindow* w = OrbelEngine::GetWindow()) {
        w->setPos({x, y});
    }
}

void SetCursorPos(const Point& clientPos) {
    if (IOrbelWindow* w = OrbelEngine::GetWindow()) {
        w->setCursorPos(clientPos);
    }
}

void ShowCursor(bool shown) {
    if (IOrbelWindow* w = OrbelEngine::GetWindow()) {
        w->showCursor(shown);
    }
}

bool Resize(std::int32_t width, std::int32_t height) {
    IOrbelWindow* w = OrbelEngine::GetWindow();
    return w != nullptr && w->resize(width, height);
}

bool ChangeScreenMode(bool fullScreen, std::int32_t width, std::int32_t height) {
    IOrbelWindow* w = OrbelEngine::GetWindow();
    return w != nullptr && w->changeScreenMode(fullScreen, width, height);
}

void Maximize() {
    if (IOrbelWindow* w = OrbelEngine::GetWindow()) {
        w->maximize();
    }
}

void Minimize() {
    if (IOrbelWindow* w = OrbelEngine::GetWindow()) {
        w->minimize();
    }
}

void Restore() {
    if (IOrbelWindow* w = OrbelEngine::GetWindow()) {
        w->restore();
    }
}

void Centering() {
    // Centering is called on CWindow, hence the cast; a null pointer or another kind of window
    // gives null here and the call does nothing.
    if (auto* w = dynamic_cast<CWindow*>(OrbelEngine::GetWindow())) {
        w->centering();
    }
}

orb::Size Size() { return {GetState().clientWidth, GetState().clientHeight}; }
std::int32_t Width() { return GetState().clientWidth; }
std::int32_t Height() { return GetState().clientHeight; }
// Integer division drops the half pixel: a client area of 801 by 600 gives (400, 300).
Point Center() { return {GetState().clientWidth / 2, GetState().clientHeight / 2}; }

bool IsFullScreen() { return GetState().fullScreen; }
bool IsMaximized() { return GetState().maximized; }
bool IsMinimized() { return GetState().minimized; }
bool IsFocused() { return GetState().focused; }
// The window type is tested as a set of bits: 6 means resizable with a frame, 2 a frame alone.
bool IsResizable() { return (GetState().windowType & 4) != 0; }
bool HasFrame() { return (GetState().windowType & 2) != 0; }

} // namespace orb::Window
