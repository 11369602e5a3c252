/*
 * Runs the application window: `init` creates it, the other methods change it through the platform
 * layer, and `update` copies what the window system reports into m_state, the record that getState
 * hands out. Calls on the native window mostly go to the window thread as lambdas, and the code
 * reads their results straight afterwards. Events come the other way: WindowProcedure finds the
 * object through g_procedureWindow, and handleEvent turns them into exit flags, input calls or a
 * resize request. That request is only an atomic flag until the next `update` applies it to the
 * sizes and the graphics buffers. `connect` has to come before `init`, which already reads the
 * configuration link.
 */
#include "Window/CWindow.hpp"

#include "Text/Unicode.hpp"

#include "Platform/LibraryVersions.hpp"
#include "Core/Log/LibraryCredits.hpp"

#include "Stubs/Desktop/IOrbelDragdrop.hpp"
#include "Graphics/IOrbelGraphics.hpp"
#include "Input/IOrbelInput.hpp"
#include "Orbel/FileSystem.hpp"
#include "Orbel/Image.hpp"
#include "Orbel/Log.hpp"
#include "Orbel/System.hpp"
#include "Orbel/Text.hpp"
#include "Platform/WindowSystem.hpp"
#include "Platform/InstanceLock.hpp"
#include "Core/Config/INIReader.hpp"
#include "Core/IOrbelNotifier.hpp"

#include <algorithm>
#include <atomic>

namespace orb {

namespace {

// Style words of the window types, kept for the record.
constexpr std::uint32_t StyleNoFrame = 0x96020000;
constexpr std::uint32_t StyleFixed = 0x16CA0000;
constexpr std::uint32_t StyleSizeable = 0x16CF0000;
constexpr std::uint32_t StyleHiddenFixed = 0x06CA0000;

// Titles are shown text: bytes carried over from a path that is not UTF-8 show as U+FFFD.
std::string ToUtf8(const std::wstring& text) {
    std::string utf8;
    unicode::EncodeUtf8(utf8, text);
    return utf8;
}

// The window whose procedure receives the platform's events.
std::atomic<CWindow*> g_procedureWindow{nullptr};

} // namespace

CWindow::~CWindow() {
    // The exchange clears the pointer only if it still names this object, so destroying an older
    // window does not cut a newer one off from its events. It needs a local copy because a failed
    // exchange writes the current pointer into its first argument.
    CWindow* self = this;
    g_procedureWindow.compare_exchange_strong(self, nullptr);
    // Null after destroyWindow or a failed creation; there is then no window to release the cursor
    // from.
    if (m_window != nullptr) {
        void* window = m_window;
        platform::RunOnWindowThread([window] { platform::ConfineCursor(window, false, 0, 0); });
    }
    // Stays true after destroyWindow, so the message is also logged when the window itself is long
    // gone.
    if (m_everCreated) {
        Log(LogLevel::Info, L"ウィンドウクラスの登録を解除しました。");
    }
}

bool CWindow::init() {
    AddLibraryCredit(L"SDL", NarrowToWide(platform::SdlLibraryVersion()));
    std::int32_t width = 640;
    std::int32_t height = 480;
    bool fullScreen = false;
    // Without a configuration the window is 640 x 480 and not full screen, the same values that
    // serve as defaults for missing keys.
    if (const INIReader* config = m_links.config) {
        width = config->get(L"Window.iWidth", std::int32_t{640});
        height = config->get(L"Window.iHeight", std::int32_t{480});
        fullScreen = config->get(L"Window.bFullscreen", false);
    }

    const std::string programPath = platform::ProgramPath();
    m_className = NarrowToWide(programPath);
    // A second running copy is only warned about; start-up goes on.
    if (!platform::AcquireInstanceLock(programPath)) {
        Log(LogLevel::Warning, L"アプリケーションを同時起動しています。");
    }

    // SDL's video stands in for the class registration.
    if (!platform::InitVideo()) {
        Log(LogLevel::Error, L"ウィンドウクラスの登録に失敗しました。");
        return false;
    }
    Log(LogLevel::Info, L"ウィンドウクラスを登録しました。");

    const platform::DisplayInfo display = platform::QueryDisplay();
    // Starts from a fresh record, so nothing from an earlier `init` survives in the fields not set
    // below.
    m_state = WindowState{};
    m_state.clientWidth = width;
    m_state.clientHeight = height;
    m_state.screenWidth = display.width;
    m_state.screenHeight = display.height;
    m_state.fullScreen = fullScreen;
    m_state.windowType = fullScreen ? 1 : 3;
    m_state.cursorShown = true;
    m_state.title = L"Orbel App";
    m_style = fullScreen ? StyleNoFrame : StyleHiddenFixed;

    // The frame is unknown until the window manager has framed the window.
    m_state.windowWidth = width;
    m_state.windowHeight = height;
    // Centred on the whole display, panels ignored for now: 640 x 480 on a 1920 x 1080 display at
    // origin (0, 0) gives (640, 300). With the display's origin at x = 1920 the window starts at
    // 2560.
    m_state.windowX = display.originX + (display.width - width) / 2;
    m_state.windowY = display.originY + (display.height - height) / 2;

    m_window = platform::CreateAppWindow(ToUtf8(m_state.title), m_state.windowX, m_state.windowY, width, height,
                                         m_state.windowType);
    if (m_window == nullptr) {
        Log(LogLevel::Error, L"ウィンドウの作成時にエラーが発生しました。");
        return false;
    }
    m_everCreated = true;
    // The pointer is stored before the procedure is installed, so that an event arriving at once
    // already finds its window.
    g_procedureWindow.store(this);
    platform::SetWindowProcedure(&CWindow::WindowProcedure);
    // Replaces the provisional outer size set above with the real one, which centering needs.
    readBorders();
    setDefaultIcon();

    // Has to precede centering, which uses the panel's rectangle and the display origin recorded
    // here.
    updateTaskbar();
    centering();
    return true;
}

// If the file is absent or loads as an empty image, the window's icon is left alone and start-up
// continues.
void CWindow::setDefaultIcon() {
    // The engine's own icon, unless the folder has none; the application may set another.
    const wchar_t* const path = L"engine/icon.png";
    if (FileSystem::Exists(path)) {
        if (const Image icon = Image::load(path); !icon.isEmpty()) {
            setIcon(icon);
        }
    }
}

platform::WindowGeometry CWindow::queryGeometry() const {
    void* window = m_window;
    platform::WindowGeometry g;
    // The lambda writes into the local `g`, so this relies on RunOnWindowThread returning only
    // after the lambda has run.
    platform::RunOnWindowThread([&] { g = platform::QueryWindow(window); });
    return g;
}

// Takes the frame's thickness from the window system but builds the outer size from the client
// size in m_state, so callers store a new client size first. A 640 x 480 client area with borders
// of 8 left, right and below and 31 above gives 656 x 519.
void CWindow::readBorders() {
    const platform::WindowGeometry g = queryGeometry();
    m_state.borderWidth = g.borderLeft;
    m_state.borderHeight = g.borderBottom;
    m_state.titleBarHeight = g.borderTop;
    // In full screen the recorded outer size is left as it was.
    if (!m_state.fullScreen) {
        m_state.windowWidth = m_state.clientWidth + g.borderLeft + g.borderRight;
        m_state.windowHeight = m_state.clientHeight + g.borderTop + g.borderBottom;
    }
}

void CWindow::show() {
    void* window = m_window;
    platform::RunOnWindowThread([window] { platform::ShowAppWindow(window); });
}

void CWindow::setTitle(const std::wstring& text) {
    // An unchanged title costs no trip to the window thread.
    if (text == m_state.title) {
        return;
    }
    m_state.title = text;
    void* window = m_window;
    const std::string utf8 = ToUtf8(text);
    // The string is captured by reference and has to live until the lambda has run.
    platform::RunOnWindowThread([window, &utf8] { platform::SetWindowTitle(window, utf8); });
}

// Scales the image to 32 x 32 before handing it over. An empty image returns false without a log
// entry, while a failed scaling or a refusal by the platform is logged.
bool CWindow::setIcon(const Image& image) {
    if (image.isEmpty()) {
        return false;
    }
    const Image icon = image.resized(32, 32, Interpolation::Auto);
    // SetWindowIcon gets bare bytes with no dimensions, so an image of another size must not reach
    // it.
    if (icon.width() != 32 || icon.height() != 32) {
        Log(LogLevel::Error, L"アイコンの作成に失敗しました。");
        return false;
    }
    bool ok = false;
    void* window = m_window;
    platform::RunOnWindowThread([&] { ok = platform::SetWindowIcon(window, icon.dataAsByte()); });
    if (!ok) {
        Log(LogLevel::Error, L"アイコンの作成に失敗しました。");
    }
    return ok;
}

void CWindow::setCursorPos(const Point& clientPos) {
    void* window = m_window;
    platform::RunOnWindowThread([window, clientPos] { platform::WarpCursor(window, clientPos.x, clientPos.y); });
}

void CWindow::showCursor(bool shown) {
    m_state.cursorShown = shown;
    platform::RunOnWindowThread([shown] { platform::ShowCursor(shown); });
}

// `pos` is the outer top-left corner on the desktop. It is recorded before the window has moved;
// the next `update` overwrites it with the reported position.
void CWindow::setPos(const Point& pos) {
    if (m_state.fullScreen) {
        return;
    }
    if (pos.x == m_state.windowX && pos.y == m_state.windowY) {
        return;
    }
    m_state.windowX = pos.x;
    m_state.windowY = pos.y;
    void* window = m_window;
    platform::RunOnWindowThread([window, pos] { platform::SetWindowOuterPosition(window, pos.x, pos.y); });
}

// Takes one snapshot of the window and the pointer and brings m_state up to date with it. The
// result is false only when the graphics buffers could not be resized.
bool CWindow::update() {
    const platform::WindowGeometry g = platform::ReadWindowGeometry(m_window);

    m_state.minimized = g.minimized;
    m_state.focused = g.inputFocus;
    // The window system reports the client corner, while the record holds the outer one. A client
    // area at (108, 131) with borders of 8 left and 31 above gives (100, 100).
    m_state.windowX = g.clientX - g.borderLeft;
    m_state.windowY = g.clientY - g.borderTop;

    // The pointer in client coordinates; the frame lies around the client area.
    const platform::PointerState pointer = platform::ReadPointerState();
    const std::int64_t cx = pointer.clientX;
    const std::int64_t cy = pointer.clientY;
    // Client coordinates are negative over the left border and the title bar. With an outer width
    // of 656 and a left border of 8, cx from -8 to 647 counts as inside. The 64-bit arithmetic
    // keeps the sums from overflowing, and the sizes are those from before a pending resize is
    // applied below.
    m_state.cursorInWindow = cx >= -std::int64_t{g.borderLeft} &&
        cx < std::int64_t{m_state.windowWidth} - g.borderLeft && cy >= -std::int64_t{g.borderTop} &&
        cy < std::int64_t{m_state.windowHeight} - g.borderTop;
    m_state.cursorInClient = cx >= 0 && cx < m_state.clientWidth && cy >= 0 && cy < m_state.clientHeight;

    // Reads and clears the flag in one step. A request arriving after this line stays set for the
    // next call, whereas a separate read and store could wipe it out. Several requests between two
    // calls become a single resize.
    const bool pending = m_resizePending.exchange(false);
    m_state.resizePending = false;
    // In full screen the request is dropped, as the client size there is set by changeScreenMode.
    if (pending && !m_state.fullScreen) {
        m_state.borderWidth = g.borderLeft;
        m_state.borderHeight = g.borderBottom;
        m_state.titleBarHeight = g.borderTop;
        m_state.clientWidth = g.clientWidth;
        m_state.clientHeight = g.clientHeight;
        m_state.windowWidth = g.clientWidth + g.borderLeft + g.borderRight;
        m_state.windowHeight = g.clientHeight + g.borderTop + g.borderBottom;
        // The record already holds the new client size here, and the buffers are made to match it.
        // Without graphics only the record changes.
        if (IOrbelGraphics* graphics = m_links.graphics) {
            if (!graphics->ResizeBuffer(m_state.clientWidth, m_state.clientHeight)) {
                Log(LogLevel::Error, L"IOrbelGraphics::ResizeBuffer()");
                return false;
            }
        }
    }
    // The flag as the desktop reports it now. Its size may come a moment earlier or later (the
    // desktop sends them separately); readers that act on the pair follow both.
    m_state.maximized = g.maximized;
    return true;
}

// Records the panel's rectangle and side for CenteredWindowPosition and the display's origin for
// centering. Returns the side.
std::int32_t CWindow::updateTaskbar() {
    platform::DisplayInfo d;
    platform::RunOnWindowThread([&] { d = platform::QueryDisplay(); });
    const platform::DisplayPanel& bar = d.panel;
    m_state.taskbarX = bar.x;
    m_state.taskbarY = bar.y;
    m_state.taskbarWidth = bar.width;
    m_state.taskbarHeight = bar.height;
    m_state.taskbarSide = bar.side;
    m_displayOrigin = {d.originX, d.originY};
    return bar.side;
}

void CWindow::centering() {
    if (m_state.fullScreen) {
        return;
    }
    // The state's screen is the display the window is on; the desktop places it at its origin.
    const Point onDisplay = CenteredWindowPosition(m_state);
    // CenteredWindowPosition counts from the display's own corner and setPos from the desktop's.
    // On a display whose origin is x = 1920, a result of 632 becomes 2552.
    setPos({onDisplay.x + m_displayOrigin.x, onDisplay.y + m_displayOrigin.y});
}

void CWindow::destroyWindow() {
    void* window = m_window;
    bool ok = false;
    platform::RunOnWindowThread([&] { ok = platform::DestroyAppWindow(window); });
    // The handle is dropped even if destruction failed, so the destructor makes no further
    // platform call on it.
    m_window = nullptr;
    if (!ok) {
        Log(LogLevel::Fail, L"ウィンドウの破棄に失敗しました。");
    }
}

// Touches nothing but the atomic flag, so the event side can call it while another thread is
// inside `update`, where the sizes and buffers are changed.
void CWindow::requestResize() { m_resizePending.store(true); }

void CWindow::minimize() {
    if (m_state.fullScreen) {
        return;
    }
    void* window = m_window;
    platform::RunOnWindowThread([window] { platform::MinimizeWindow(window); });
}

void CWindow::restore() {
    if (m_state.fullScreen) {
        return;
    }
    void* window = m_window;
    platform::RunOnWindowThread([window] { platform::RestoreWindow(window); });
}

// Needs a sizeable window outside full screen. m_state.maximized is not set here; `update` takes
// it over once the desktop reports it.
void CWindow::maximize() {
    if (m_state.fullScreen || m_state.windowType != static_cast<std::int32_t>(WindowType::Sizeable)) {
        LogOnce(LogLevel::Fail, 0,
                L"ウィンドウを最大化するには、ウィドウタイプが WindowType::Sizeable でなければいけません。");
        return;
    }
    void* window = m_window;
    platform::RunOnWindowThread([window] { platform::MaximizeWindow(window); });
}

// Changes the frame while keeping the client size, so the outer size changes with the type.
// Nothing happens in full screen or when the type is already the current one.
void CWindow::setStyle(WindowType type) {
    const auto value = static_cast<std::int32_t>(type);
    if (value == m_state.windowType || m_state.fullScreen) {
        return;
    }
    // Refreshes the recorded position, which becomes `previous` below, and applies a resize still
    // waiting.
    update();
    updateTaskbar();
    void* window = m_window;
    // The placement as the desktop has it now (the record's flag may still wait for its resize).
    platform::RestoreFromMaximized(window, 800);
    switch (type) {
    case WindowType::NoFrame: m_style = StyleNoFrame; break;
    case WindowType::Fixed: m_style = StyleFixed; break;
    case WindowType::Sizeable: m_style = StyleSizeable; break;
    default: break;
    }
    m_state.windowType = value;
    const Point previous{m_state.windowX, m_state.windowY};
    platform::RunOnWindowThread([window, value] { platform::SetWindowType(window, value); });
    // The borders belong to the type, so they can be read only after it has been switched.
    readBorders();
    // The stored position is the screen-centred one for the new size; the window itself stays
    // where its top-left corner was.
    m_state.windowX = (m_state.screenWidth - m_state.windowWidth) / 2;
    m_state.windowY = (m_state.screenHeight - m_state.windowHeight) / 2;
    // The desktop moves and reframes the window asynchronously; 250 ms is the most it is given.
    platform::PlaceWindowAndWait(window, previous.x, previous.y, 250);
    // Takes over where the desktop has put the window by now, along with any resize it has
    // reported.
    update();
}

// Sets the client size, not the outer one, and centres the window again. The graphics buffers are
// not touched here; they follow in `update` when a resize request is pending.
bool CWindow::resize(std::int32_t width, std::int32_t height) {
    if (m_state.fullScreen) {
        Log(LogLevel::Fail, L"フルスクリーンモードでは解像度を変更できません。");
        return false;
    }
    if (width == m_state.clientWidth && height == m_state.clientHeight) {
        return true;
    }
    // Stored before readBorders, which adds the frame to these values, and centering in turn needs
    // the resulting outer size.
    m_state.clientWidth = width;
    m_state.clientHeight = height;
    void* window = m_window;
    platform::RunOnWindowThread([window, width, height] { platform::SetWindowClientSize(window, width, height); });
    readBorders();
    centering();
    return true;
}

// Switches between window and full screen, or changes the size within either mode. The graphics go
// first and m_state follows only once they have accepted, so a refusal leaves the old mode on
// record.
bool CWindow::changeScreenMode(bool fullScreen, std::int32_t width, std::int32_t height) {
    if (fullScreen == m_state.fullScreen && width == m_state.clientWidth && height == m_state.clientHeight) {
        return true;
    }
    IOrbelGraphics* graphics = m_links.graphics;
    if (graphics != nullptr) {
        const std::vector<Size> modes = graphics->getFullscreenResolutions();
        // The size must match a listed mode exactly, and this holds for a switch to a window as
        // well. Without graphics there is no list and no check.
        if (std::find(modes.begin(), modes.end(), Size{width, height}) == modes.end()) {
            Log(LogLevel::Fail, L"スクリーンモードの切り替えに対応していない解像度です。: ", width, L'x', height);
            return false;
        }
    }
    if (IOrbelNotifier* notifier = m_links.notifier) {
        notifier->request(NotifierRequest::CloseSplash);
    }
    void* window = m_window;
    platform::ShowRestoredAndWait(window, 150);
    if (graphics != nullptr && !graphics->changeScreenMode(fullScreen, width, height)) {
        Log(LogLevel::Error, L"IOrbelGraphics::changeScreenMode()");
        return false;
    }
    const bool wasFullScreen = m_state.fullScreen;
    // Must be set before setStyle and centering run below, as both return at once while the record
    // says full screen.
    m_state.fullScreen = fullScreen;
    m_state.clientWidth = width;
    m_state.clientHeight = height;
    if (fullScreen) {
        bool ok = false;
        platform::RunOnWindowThread([&] { ok = platform::ConfineCursor(window, true, width, height); });
        // A cursor that could not be confined is only logged; the mode change stands.
        if (!ok) {
            Log(LogLevel::Fail, L"ClipCursor failed");
        }
    } else if (wasFullScreen) {
        platform::RunOnWindowThread([window] { platform::ConfineCursor(window, false, 0, 0); });
        // The window comes back as Fixed even if it was Sizeable before it went full screen.
        setStyle(WindowType::Fixed);
        // setStyle does nothing when the recorded type is already Fixed, so refreshing and
        // centring cannot be left to it.
        update();
        centering();
    } else {
        update();
        centering();
    }
    return true;
}

void CWindow::WindowProcedure(const platform::WindowEvent& event) {
    // Without a registered window the event is dropped.
    if (CWindow* window = g_procedureWindow.load()) {
        window->handleEvent(event);
    }
}

void CWindow::raise(std::int32_t flags) const {
    // Calling an empty std::function throws, and the link may be unset.
    if (m_links.raiseExitEvents) {
        m_links.raiseExitEvents(flags);
    }
}

// Routes one event to the linked subsystems. A link may be null, in which case its events are
// ignored.
void CWindow::handleEvent(const platform::WindowEvent& event) {
    using Type = platform::WindowEvent::Type;
    IOrbelInput* input = m_links.input;
    switch (event.type) {
    case Type::Close: raise(ExitEvent::CloseButton); break;
    case Type::KeyDown:
        // System keys (Alt, F10, keys with Alt held) neither open a menu nor count as key presses.
        if (!event.systemKey) {
            // Escape also counts as any key, so both flags go out in one call.
            if (event.virtualKey == 0x1B) {
                raise(ExitEvent::EscapeKey | ExitEvent::AnyKey);
            } else if (event.virtualKey >= 8) {
                raise(ExitEvent::AnyKey);
            }
        }
        break;
    case Type::Text:
        if (input != nullptr) {
            input->addText(event.text);
        }
        break;
    case Type::ButtonDown:
        if (event.virtualKey == 0x01) {
            raise(ExitEvent::LeftClick);
        } else if (event.virtualKey == 0x02) {
            raise(ExitEvent::RightClick);
        }
        break;
    case Type::Wheel:
        if (input != nullptr) {
            input->addWheel(event.step);
        }
        break;
    case Type::HorizontalWheel:
        if (input != nullptr) {
            input->addHorizontalWheel(event.step);
        }
        break;
    // Only leaves a note for `update`; m_state is not changed from here.
    case Type::Resized: requestResize(); break;
    case Type::FocusLost: raise(ExitEvent::Unfocus); break;
    case Type::DropFile:
        if (IOrbelDragdrop* dragdrop = m_links.dragdrop) {
            dragdrop->addDroppedFile(NarrowToWide(event.path));
        }
        break;
    case Type::Touch:
        // An event without touches is skipped, so addTouches gets at least one.
        if (input != nullptr && !event.touches.empty()) {
            input->addTouches(event.touches.data(), static_cast<std::int32_t>(event.touches.size()));
        }
        break;
    case Type::DeviceChange:
        if (input != nullptr) {
            input->devicesChanged();
        }
        break;
    default: break;
    }
}

} // namespace orb
