#pragma once

#include <functional>

#include <cstdint>
#include <string>

#include "Orbel/Types.hpp"
#include "Orbel/Window.hpp"

namespace orb {

class Image;

// The application window.
class INIReader;
class IOrbelInput;
class IOrbelGraphics;
class IOrbelNotifier;
class IOrbelDragdrop;

// The subsystems the window works with, handed over by the engine's start-up before `init`
// (tests run without them: default settings, events go nowhere).
struct WindowLinks {
    const INIReader* config = nullptr;
    std::function<void(std::int32_t)> raiseExitEvents;
    IOrbelInput* input = nullptr;        // receives characters, wheel steps, touches, device changes
    IOrbelGraphics* graphics = nullptr;  // its buffers follow the client size and screen mode
    IOrbelNotifier* notifier = nullptr;  // closes the splash before a screen-mode change
    IOrbelDragdrop* dragdrop = nullptr;  // receives dropped files
};

class IOrbelWindow {
public:
    virtual ~IOrbelWindow() = default;
    virtual void connect(WindowLinks /*links*/) {}
    virtual bool init() = 0;
    virtual void show() = 0;
    virtual const WindowState& getState() = 0;
    virtual void setTitle(const std::wstring& text) = 0;
    virtual bool setIcon(const Image& image) = 0;
    virtual void setCursorPos(const Point& clientPos) = 0;
    virtual void showCursor(bool shown) = 0;
    virtual void setPos(const Point& pos) = 0;
    virtual bool update() = 0;
    virtual std::int32_t updateTaskbar() = 0;
    virtual void destroyWindow() = 0;
    virtual void* getHandle() = 0;
    virtual void requestResize() = 0;
    virtual void minimize() = 0;
    virtual void restore() = 0;
    virtual void maximize() = 0;
    virtual void setStyle(WindowType type) = 0;
    virtual bool resize(std::int32_t width, std::int32_t height) = 0;
    virtual bool changeScreenMode(bool fullScreen, std::int32_t width, std::int32_t height) = 0;
};

} // namespace orb
