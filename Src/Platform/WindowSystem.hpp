#pragma once

// The window system as the engine sees it: the window thread and its task queue, video and the
// application window, the events the pump hands to the window procedure, the pointer record and
// the key-state table. Window handles are opaque pointers. Every window call belongs to the
// window thread (other threads hand work to it through the queue below).

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace orb::platform {

// ---- The window thread -------------------------------------------------------------------

// The window thread is the process's first thread: it owns SDL's video subsystem, every SDL
// window and the event pump. Other threads hand work to it through a queue that its loop
// drains once per turn.

// Makes the calling thread the window thread (called once by the program entry).
void MarkWindowThread();
// Forgets the window thread: later tasks run on the thread that hands them over.
void UnmarkWindowThread();
bool IsWindowThread();
// True while some thread is the window thread.
bool HasWindowThread();

// Queues a task for the window thread and returns at once. Without a window thread the task
// runs at once on the calling thread.
void PostToWindowThread(std::function<void()> task);

// Runs a task on the window thread and waits until it has run. On the window thread itself
// (or without one) the task runs at once.
void RunOnWindowThread(const std::function<void()>& task);

// Runs every task queued so far, in order. Window thread only.
void RunWindowThreadTasks();

// Idle hooks of the window thread: each registered hook runs once per turn of the window
// thread's loop, on the window thread, after that turn's events and before its sleep. A hook
// must return quickly. Registration is allowed from any thread.
class WindowThreadHooks {
public:
    using Hook = std::function<void()>;
    // Asked after each run: whether the hook has work that comes without waking the window
    // thread (a toolkit's events on a connection of its own), so that the thread turns at least
    // every 50 ms while any says so; otherwise it sleeps until it is woken.
    using NeedsTurns = std::function<bool()>;
    // Adds a hook and returns its id (never 0). A hook without `needsTurns` always needs them.
    static int add(Hook hook, NeedsTurns needsTurns = {});
    // Removes the hook with that id; unknown ids are ignored.
    static void remove(int id);
    // Runs every hook once. Called by the window thread's loop.
    static void runAll();
    // Whether a hook needed regular turns at the last run. Window thread only.
    static bool needTurns();
};

// ---- Video and the application window ---------------------------------------------------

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

// The desktop's panel on a display, relative to the display's top-left corner, and the side it
// is on: 0 bottom (possibly of height 0: no panel), 1 left, 2 top, 3 right.
struct DisplayPanel {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t side = 0;
};

// The display the application window is on (the primary display before there is one): its
// place on the desktop, its size, the part the desktop's panels leave free, relative to the
// display's top-left corner, and the panel that area leaves out.
struct DisplayInfo {
    std::int32_t originX = 0;
    std::int32_t originY = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t usableX = 0;
    std::int32_t usableY = 0;
    std::int32_t usableWidth = 0;
    std::int32_t usableHeight = 0;
    DisplayPanel panel;
};
DisplayInfo QueryDisplay();

// Full-screen display modes of the primary display (sizes, without repeats, largest first).
struct DisplaySize {
    std::int32_t width = 0;
    std::int32_t height = 0;
    friend bool operator==(const DisplaySize&, const DisplaySize&) = default;
};
std::vector<DisplaySize> ListDisplayModes();

// Frame styles of the engine's window types: 1 no frame, 3 fixed frame, 7 resizable frame.
// Creates the application window hidden, with OpenGL support, at an outer position. Text input
// is on from then on, so that every character typed reaches the window procedure as Text.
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
    friend bool operator==(const WindowGeometry&, const WindowGeometry&) = default;
};
WindowGeometry QueryWindow(void* window);
// The application window's geometry as the window thread last published it (after every event
// pump and every task it ran for another thread), so that a frame can read it without waiting
// for the window thread. Without a window thread, or on it, the window is asked directly.
WindowGeometry ReadWindowGeometry(void* window);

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

// Placement that the desktop carries out after the call returns (it moves, frames and restores
// windows on its own time). These wait on the window's events, at most the given time, while the
// window thread goes on serving them; called from another thread than the window thread (on it,
// or without one, the window system is asked between waits for its events).
//
// Takes a maximized window out of the maximized state and waits until the desktop has done it.
void RestoreFromMaximized(void* window, int maxMilliseconds);
// Moves the window so that its outer top-left corner lands at (x, y), and waits until the desktop
// has placed it there and its placement has stopped changing. A window not on the screen yet is
// placed by the window system at once: nothing is waited for.
void PlaceWindowAndWait(void* window, std::int32_t x, std::int32_t y, int maxMilliseconds);
// Restores and shows the window (raised, with the keyboard focus), and waits until the desktop
// shows it restored and its placement has stopped changing.
void ShowRestoredAndWait(void* window, int maxMilliseconds);
// Full screen at the given display size, or back to a window of that client size.
bool SetWindowFullScreen(void* window, bool fullScreen, std::int32_t width, std::int32_t height);
// Makes a full-screen window cover its display in the mode the display actually has (where no
// window manager does it, the window would keep its windowed size); nothing for other windows.
void CoverDisplayWhenFullScreen(void* window);

void ShowCursor(bool shown);
// Moves the pointer to a client point of the window.
void WarpCursor(void* window, std::int32_t clientX, std::int32_t clientY);
// Keeps the pointer inside the client rectangle (0, 0, width, height), or frees it.
bool ConfineCursor(void* window, bool confine, std::int32_t width, std::int32_t height);

// The minimum client size the user can drag the window to.
inline constexpr std::int32_t MinimumTrackWidth = 20;
inline constexpr std::int32_t MinimumTrackHeight = 80;

// ---- Events -----------------------------------------------------------------------------

// One touch point of a finger event: its place in the client area and on the screen.
struct TouchPoint {
    std::int32_t clientX = 0;
    std::int32_t clientY = 0;
    std::int32_t screenX = 0;
    std::int32_t screenY = 0;
    std::int32_t id = 0;
    bool up = false; // the contact was lifted
};

// What the event pump reports to the window procedure, already mapped to the engine's terms.
struct WindowEvent {
    enum class Type {
        Close, // close button, window manager close, SIGINT/SIGTERM
        KeyDown, // virtualKey (sided modifiers as their generic codes), systemKey; repeats again
        KeyUp,
        Text, // text: typed characters as UTF-8 bytes, as the window system delivers them
        ButtonDown, // virtualKey of the mouse button
        ButtonUp,
        Wheel, // step +1 (toward the user) or -1
        HorizontalWheel, // step +1 or -1
        Resized, // restored, maximized or resized: the client size may have changed
        Minimized,
        FocusGained,
        FocusLost,
        DropFile, // path (UTF-8)
        Touch, // touches
        DeviceChange, // a game controller or joystick came or went
    };
    Type type = Type::Close;
    std::uint8_t virtualKey = 0;
    bool systemKey = false;
    bool repeat = false;
    std::string text;
    std::int32_t step = 0;
    std::string path;
    std::vector<TouchPoint> touches;
};

using WindowProcedure = void (*)(const WindowEvent& event);

// Sets the function that receives the application window's events (window thread).
void SetWindowProcedure(WindowProcedure procedure);

enum class PumpResult {
    Empty, // nothing was waiting
    Handled,
    Quit, // the quit event posted by DestroyAppWindow
};

// Takes at most one SDL event and hands it on; window thread only.
PumpResult PumpOneEvent();

// Posts the engine's own quit event (after the application window is destroyed).
void PostQuitEvent();

// Blocks the window thread until an event or a wake-up arrives, or a short time has passed
// (what is polled rather than announced: the pointer outside the window, the dialogs' toolkit).
void WaitForWindowWork();
// Ends a WaitForWindowWork early: work was handed to the window thread. Any thread.
void WakeWindowThread();
// Changes whenever the window system may have changed what the application window shows
// (exposed, shown, resized, moved, restored), so a frame drawn before may have to be drawn again.
std::uint64_t WindowContentEpoch();

// The pointer as the window thread saw it, in client coordinates of the application window (as
// its events report them), in the order of the events (motion and the points of button events).
struct PointerState {
    std::int32_t clientX = 0;
    std::int32_t clientY = 0;
    // The point before the latest move, when the pointer has moved at least twice (motion
    // events that come one after the other count as one move).
    bool hasPrevious = false;
    std::int32_t previousX = 0;
    std::int32_t previousY = 0;
    // The client area's top-left corner on the screen as last published with the window's
    // geometry, for a reader that asks for a screen position.
    std::int32_t originX = 0;
    std::int32_t originY = 0;
};
// The position the next input snapshot will take (see ReadInputSnapshot).
PointerState ReadPointerState();
// Reads where the pointer is from the window system now and makes it the position the next
// input snapshot takes, as a place rather than a move (the point before it is the same), for a
// reader that starts before any event has told where the pointer is. Window thread (others go
// through RunOnWindowThread); nothing without video.
void PlacePointerFromScreen();
// Test-script frame handshake (only with ORB_TEST_SYNC=1; see Sdl/TestSync.cpp). The window
// thread serves it every turn; the frame step calls FrameStepBoundary after presenting and
// before taking the next input snapshot.
void ServeTestSync();
void FrameStepBoundary();

// Once per turn of the window thread's loop: the pointer position while it is outside the
// application window (inside, its motion events keep the record), the window's geometry
// published, and the test-script handshake served.
void SamplePointer();

// ---- The key-state table -------------------------------------------------------------------

// The 256-entry key-state table indexed by virtual-key code, written by the window thread from
// key and mouse-button events and read whole by the main thread. Every key reads in one form
// from the table to the frame's snapshot: 0x80 when down, 0 when up (the form of a
// keyboard-state buffer). The sided modifier codes (0xA0..0xA5) are stored; in a snapshot the
// generic Shift, Ctrl and Alt codes (0x10, 0x11, 0x12) read as down whenever either side does.

void SetKeyState(std::uint8_t virtualKey, bool down);
// Takes an input snapshot: the key table and the pointer record together. Keys read down when
// down, or when they went down since the last snapshot (a press and release between two
// snapshots is read once as down); a keyboard key held when another key or button went down
// since the last snapshot reads down too, so that a combination reads whole. While a mouse
// button released since the last snapshot reads as down that way, the pointer is where it was
// released (motion after the release comes with the next snapshot). For the one reader that
// takes the input snapshots.
void ReadInputSnapshot(std::uint8_t keys[256], PointerState& pointer);
// The key table of a snapshot alone (the pointer part is taken and dropped).
void ReadKeyboardState(std::uint8_t out[256]);
// Every key up (the window lost the keyboard focus).
void ClearKeyboardState();

} // namespace orb::platform
