#pragma once

#include <atomic>
#include <string>

#include "Window/IOrbelWindow.hpp"

namespace orb {

namespace platform {
struct WindowEvent;
struct WindowGeometry;
}

class CWindow final : public IOrbelWindow {
public:
    CWindow() = default;
    ~CWindow() override;
    void connect(WindowLinks links) override { m_links = std::move(links); }
    bool init() override;
    void show() override;
    const WindowState& getState() override { return m_state; }
    void setTitle(const std::wstring& text) override;
    bool setIcon(const Image& image) override;
    void setCursorPos(const Point& clientPos) override;
    void showCursor(bool shown) override;
    void setPos(const Point& pos) override;
    bool update() override;
    std::int32_t updateTaskbar() override;
    void destroyWindow() override;
    void* getHandle() override { return m_window; }
    void requestResize() override;
    void minimize() override;
    void restore() override;
    void maximize() override;
    void setStyle(WindowType type) override;
    bool resize(std::int32_t width, std::int32_t height) override;
    bool changeScreenMode(bool fullScreen, std::int32_t width, std::int32_t height) override;

    // Moves the window to the middle of the area beside the panels (not in full screen).
    void centering();

    // The window procedure: one platform event mapped to exit events, input and resizes.
    static void WindowProcedure(const platform::WindowEvent& event);

private:
    void readBorders();
    void setDefaultIcon();
    // The window's placement as the window system has it now (asked on the window thread).
    platform::WindowGeometry queryGeometry() const;
    void raise(std::int32_t flags) const;
    void handleEvent(const platform::WindowEvent& event);

    WindowState m_state;
    WindowLinks m_links;
    void* m_window = nullptr;
    bool m_everCreated = false;
    std::wstring m_className;
    std::uint32_t m_style = 0;
    std::atomic<bool> m_resizePending{false};
    Point m_displayOrigin; // top-left corner of the window's display on the desktop
};

// Outer window position that centres a window of the given outer size in the area the
// panel leaves free (taskbar side 0 bottom, 1 left, 2 top, 3 right); negative results become 0.
Point CenteredWindowPosition(const WindowState& state);

} // namespace orb
