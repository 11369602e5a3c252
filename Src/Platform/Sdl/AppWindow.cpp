/*
 * Runs the application window on top of SDL, from video start-up and display queries to window
 * state and the cursor. InitVideo must succeed before a window is created, since it sets the GL
 * attributes the window is made with; the window stays hidden until ShowAppWindow. Windows travel
 * as untyped pointers that Sdl() casts back. Geometry has two paths: the window thread asks SDL
 * directly, while other threads read or wait for the copy that PublishAppWindowGeometry stores
 * under a mutex.
 */
#include "Platform/WindowSystem.hpp"

#include "Platform/Sdl/DisplayPanel.hpp"
#include "Platform/Sdl/SdlState.hpp"

#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>

namespace orb::platform {

namespace {

SDL_Window* Sdl(void* window) { return static_cast<SDL_Window*>(window); }

// The bit of value 2 gives a frame and that of value 4 a resizable border: 6 is both, 0 neither.
// CreateAppWindow reads the same bits for its flags, so the two must agree.
void ApplyType(SDL_Window* w, std::int32_t windowType) {
    const bool framed = (windowType & 2) != 0;
    const bool resizable = (windowType & 4) != 0;
    SDL_SetWindowBordered(w, framed ? SDL_TRUE : SDL_FALSE);
    SDL_SetWindowResizable(w, resizable ? SDL_TRUE : SDL_FALSE);
}

// SDL falls back to drivers that show nothing (offscreen, dummy) when no display answers; they
// serve only when asked for by name.
bool InvisibleDriverNotAskedFor() {
    const char* current = SDL_GetCurrentVideoDriver();
    if (current == nullptr || (SDL_strcmp(current, "offscreen") != 0 && SDL_strcmp(current, "dummy") != 0)) {
        return false;
    }
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    // A substring match, because the variable may hold a list: with "x11,dummy" the dummy driver
    // counts as asked for.
    return asked == nullptr || SDL_strcasestr(asked, current) == nullptr;
}

} // namespace

bool InitVideo() {
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        return true;
    }
    // Hints go in before the video subsystem starts, as some are read during its start. These let
    // the click that focuses the window also reach it, keep a full-screen window up when it loses
    // focus, and turn off the window manager's check that it still responds.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_PING, "0");
    // Pictures shown without the GPU (the splash) go straight to the window system. Left to
    // itself, SDL would make a throw-away GL window and context to choose, loading and starting
    // the GL driver before the splash can show.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // The screen saver may run while another window has the focus (it is held off only while
    // ours has it, see the window events).
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return false;
    }
    if (InvisibleDriverNotAskedFor()) {
        // No display to show anything on: the start-up fails instead of running unseen.
        SDL_SetError("no display (the %s video driver is used only when SDL_VIDEODRIVER names it)",
                     SDL_GetCurrentVideoDriver());
        // The error text is set first because the driver's name is gone once the subsystem has
        // quit.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    // SDL reads these attributes when it creates an OpenGL window, so they must be set before
    // CreateAppWindow runs.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
    RegisterEngineEvents();
    return true;
}

void QuitVideo() {
    ClosePointerWatch();
    if (SDL_WasInit(0) != 0) {
        SDL_Quit();
    }
}

std::string LastError() { return SDL_GetError(); }

DisplayInfo QueryDisplay() {
    DisplayInfo info;
    int display = 0;
    if (SDL_Window* window = SDL_GetWindowFromID(AppWindowId())) {
        // SDL_GetWindowDisplayIndex is negative on failure; the first display is used then, as it
        // is when there is no window.
        display = std::max(0, SDL_GetWindowDisplayIndex(window));
    }
    SDL_Rect bounds{};
    if (SDL_GetDisplayBounds(display, &bounds) == 0) {
        info.originX = bounds.x;
        info.originY = bounds.y;
        info.width = bounds.w;
        info.height = bounds.h;
    }
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(display, &usable) == 0) {
        // Made relative to the display's own corner: a second display at (1920, 0) with a 27-pixel
        // bar on top has its usable area at (1920, 27), which gives (0, 27).
        info.usableX = usable.x - bounds.x;
        info.usableY = usable.y - bounds.y;
        info.usableWidth = usable.w;
        info.usableHeight = usable.h;
    } else {
        info.usableWidth = info.width;
        info.usableHeight = info.height;
    }
    info.panel =
        PanelFromUsableArea(info.width, info.height, info.usableX, info.usableY, info.usableWidth, info.usableHeight);
    return info;
}

std::vector<DisplaySize> ListDisplayModes() {
    std::vector<DisplaySize> modes;
    const int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode mode{};
        if (SDL_GetDisplayMode(0, i, &mode) != 0) {
            continue;
        }
        const DisplaySize size{mode.w, mode.h};
        // SDL can list a size once per refresh rate: 1920 × 1080 at 60 and at 144 Hz becomes one
        // entry, in the place of the first.
        if (std::find(modes.begin(), modes.end(), size) == modes.end()) {
            modes.push_back(size);
        }
    }
    return modes;
}

void* CreateAppWindow(const std::string& titleUtf8, std::int32_t x, std::int32_t y, std::int32_t clientWidth,
                      std::int32_t clientHeight, std::int32_t windowType) {
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI;
    if ((windowType & 2) == 0) {
        flags |= SDL_WINDOW_BORDERLESS;
    }
    if ((windowType & 4) != 0) {
        flags |= SDL_WINDOW_RESIZABLE;
    }
    SDL_Window* w =
        SDL_CreateWindow(titleUtf8.c_str(), x, y, std::max(1, clientWidth), std::max(1, clientHeight), flags);
    if (w == nullptr) {
        return nullptr;
    }
    SDL_SetWindowMinimumSize(w, MinimumTrackWidth, MinimumTrackHeight);
    SetAppWindowId(SDL_GetWindowID(w));
    // Every character typed is handed on, whether or not the application reads typed text yet.
    SDL_StartTextInput();
    SDL_EventState(SDL_DROPFILE, SDL_ENABLE);
    return w;
}

bool DestroyAppWindow(void* window) {
    if (window == nullptr) {
        return false;
    }
    SDL_CaptureMouse(SDL_FALSE);
    SDL_StopTextInput();
    SDL_DestroyWindow(Sdl(window));
    // SDL's window ids start at 1, so 0 makes later lookups find no window, and the next publish
    // stores a null one.
    SetAppWindowId(0);
    PostQuitEvent();
    return true;
}

WindowGeometry QueryWindow(void* window) {
    WindowGeometry g;
    if (window == nullptr) {
        return g;
    }
    SDL_Window* w = Sdl(window);
    // SDL reports the client area here; the borders come separately and keep their defaults when
    // they cannot be read.
    SDL_GetWindowPosition(w, &g.clientX, &g.clientY);
    SDL_GetWindowSize(w, &g.clientWidth, &g.clientHeight);
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(w, &top, &left, &bottom, &right) == 0) {
        g.borderTop = top;
        g.borderLeft = left;
        g.borderBottom = bottom;
        g.borderRight = right;
    }
    const Uint32 flags = SDL_GetWindowFlags(w);
    g.minimized = (flags & SDL_WINDOW_MINIMIZED) != 0;
    g.maximized = (flags & SDL_WINDOW_MAXIMIZED) != 0;
    g.shown = (flags & SDL_WINDOW_SHOWN) != 0 && (flags & SDL_WINDOW_HIDDEN) == 0;
    g.inputFocus = (flags & SDL_WINDOW_INPUT_FOCUS) != 0;
    g.fullScreen = (flags & SDL_WINDOW_FULLSCREEN) != 0;
    return g;
}

namespace {

// g_geometryWindow and g_geometry form a pair, read and written only under this mutex. The pointer
// is only compared, not dereferenced, so it may outlive its window.
std::mutex g_geometryMutex;
std::condition_variable g_geometryChanged;
void* g_geometryWindow = nullptr;
WindowGeometry g_geometry;

} // namespace

void PublishAppWindowGeometry() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        return;
    }
    SDL_Window* w = SDL_GetWindowFromID(AppWindowId());
    // SDL is queried before the lock is taken, so readers are held up only for the comparison and
    // copy.
    const WindowGeometry g = QueryWindow(w);
    bool changed = false;
    {
        std::lock_guard lock(g_geometryMutex);
        changed = w != g_geometryWindow || !(g == g_geometry);
        g_geometryWindow = w;
        g_geometry = g;
    }
    if (changed) {
        g_geometryChanged.notify_all();
    }
}

WindowGeometry PublishedAppWindowGeometry() {
    std::lock_guard lock(g_geometryMutex);
    return g_geometry;
}

WindowGeometry WaitForPublishedGeometry(void* window, const WindowGeometry& seen,
                                        std::chrono::steady_clock::time_point until) {
    std::unique_lock lock(g_geometryMutex);
    // Ends when this window's published geometry differs from seen; a change published before the
    // call counts too, so none is missed in between. While another window is published, or none,
    // the wait runs to its deadline and returns seen.
    g_geometryChanged.wait_until(lock, until, [&] { return g_geometryWindow == window && !(g_geometry == seen); });
    return g_geometryWindow == window ? g_geometry : seen;
}

WindowGeometry ReadWindowGeometry(void* window) {
    if (!HasWindowThread() || IsWindowThread()) {
        return QueryWindow(window);
    }
    {
        std::lock_guard lock(g_geometryMutex);
        if (window != nullptr && window == g_geometryWindow) {
            return g_geometry;
        }
    }
    // The lock must be released by now: the window thread takes the same mutex in
    // PublishAppWindowGeometry, and holding it while waiting for that thread could block both.
    WindowGeometry g;
    RunOnWindowThread([&] { g = QueryWindow(window); });
    return g;
}

void ShowAppWindow(void* window) {
    if (window == nullptr) {
        return;
    }
    SDL_ShowWindow(Sdl(window));
    CoverDisplayWhenFullScreen(window);
    SDL_RaiseWindow(Sdl(window));
    SDL_SetWindowInputFocus(Sdl(window));
}

// Compares where the X server really has the window with the display's bounds and acts only on a
// difference: a 1920 × 1053 window on a 1920 × 1080 display is resized, one that already fits is
// left alone.
void CoverDisplayWhenFullScreen(void* window) {
    if (window == nullptr || (SDL_GetWindowFlags(Sdl(window)) & SDL_WINDOW_FULLSCREEN) == 0) {
        return;
    }
    SDL_SysWMinfo info;
    // SDL_GetWindowWMInfo needs the caller's SDL version filled in beforehand, or it fails.
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(Sdl(window), &info) == SDL_FALSE || info.subsystem != SDL_SYSWM_X11) {
        return; // a Wayland compositor sizes full-screen surfaces itself
    }
    SDL_Rect bounds{};
    if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(Sdl(window))), &bounds) != 0) {
        return;
    }
    Display* display = info.info.x11.display;
    const Window xwindow = info.info.x11.window;
    XWindowAttributes attributes{};
    int x = 0;
    int y = 0;
    Window child = 0;
    // The attributes' position is relative to the parent, which may be a window manager's frame,
    // so the corner is translated to root coordinates to match the display's bounds.
    if (XGetWindowAttributes(display, xwindow, &attributes) == 0 ||
        XTranslateCoordinates(display, xwindow, DefaultRootWindow(display), 0, 0, &x, &y, &child) == False) {
        return;
    }
    if (x != bounds.x || y != bounds.y || attributes.width != bounds.w || attributes.height != bounds.h) {
        XMoveResizeWindow(display, xwindow, bounds.x, bounds.y, static_cast<unsigned>(bounds.w),
                          static_cast<unsigned>(bounds.h));
        XSync(display, False);
    }
}

void SetWindowTitle(void* window, const std::string& titleUtf8) {
    if (window != nullptr) {
        SDL_SetWindowTitle(Sdl(window), titleUtf8.c_str());
    }
}

bool SetWindowIcon(void* window, const std::uint8_t* rgba32x32) {
    if (window == nullptr || rgba32x32 == nullptr) {
        return false;
    }
    // The surface borrows the caller's pixels without copying them; SDL keeps its own copy of the
    // icon, so the surface can be freed straight after.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba32x32), 32, 32, 32, 32 * 4,
                                                              SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        return false;
    }
    SDL_SetWindowIcon(Sdl(window), surface);
    SDL_FreeSurface(surface);
    return true;
}

void SetWindowOuterPosition(void* window, std::int32_t x, std::int32_t y) {
    if (window == nullptr) {
        return;
    }
    int top = 0, left = 0, bottom = 0, right = 0;
    SDL_GetWindowBordersSize(Sdl(window), &top, &left, &bottom, &right);
    // SDL places the client area, so the border is added: outer (100, 50) with a left border of 4
    // and a top one of 30 gives (104, 80). Borders that cannot be read count as 0.
    SDL_SetWindowPosition(Sdl(window), x + left, y + top);
}

void SetWindowClientSize(void* window, std::int32_t width, std::int32_t height) {
    if (window != nullptr) {
        SDL_SetWindowSize(Sdl(window), std::max(1, width), std::max(1, height));
    }
}

void SetWindowType(void* window, std::int32_t windowType) {
    if (window != nullptr) {
        ApplyType(Sdl(window), windowType);
    }
}

void MaximizeWindow(void* window) {
    if (window != nullptr) {
        SDL_MaximizeWindow(Sdl(window));
    }
}

void MinimizeWindow(void* window) {
    if (window != nullptr) {
        SDL_MinimizeWindow(Sdl(window));
    }
}

void RestoreWindow(void* window) {
    if (window != nullptr) {
        SDL_RestoreWindow(Sdl(window));
    }
}

bool SetWindowFullScreen(void* window, bool fullScreen, std::int32_t width, std::int32_t height) {
    if (window == nullptr) {
        return false;
    }
    SDL_Window* w = Sdl(window);
    if (!fullScreen) {
        // Full screen is left first, so that the size applies to the window itself; only a failure
        // to leave is reported.
        if (SDL_SetWindowFullscreen(w, 0) != 0) {
            return false;
        }
        SDL_SetWindowSize(w, width, height);
        return true;
    }
    SDL_DisplayMode wanted{};
    wanted.w = width;
    wanted.h = height;
    SDL_DisplayMode closest{};
    // SDL looks for a mode at least as large as the one wanted, so a size beyond all of them fails
    // here. The mode is set before the switch, which uses it.
    if (SDL_GetClosestDisplayMode(0, &wanted, &closest) == nullptr) {
        return false;
    }
    if (SDL_SetWindowDisplayMode(w, &closest) != 0) {
        return false;
    }
    return SDL_SetWindowFullscreen(w, SDL_WINDOW_FULLSCREEN) == 0;
}

void ShowCursor(bool shown) { SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE); }

void WarpCursor(void* window, std::int32_t clientX, std::int32_t clientY) {
    if (window != nullptr) {
        SDL_WarpMouseInWindow(Sdl(window), clientX, clientY);
        // A warp is no device motion: where it ends outside the window, nothing else tells.
        ReadPointerAtNextTurn();
    }
}

bool ConfineCursor(void* window, bool confine, std::int32_t width, std::int32_t height) {
    if (window == nullptr) {
        return false;
    }
    if (!confine) {
        // A null rectangle lifts the confinement; the one below is in window coordinates, from the
        // client area's corner.
        return SDL_SetWindowMouseRect(Sdl(window), nullptr) == 0;
    }
    const SDL_Rect rect{0, 0, width, height};
    return SDL_SetWindowMouseRect(Sdl(window), &rect) == 0;
}

} // namespace orb::platform
