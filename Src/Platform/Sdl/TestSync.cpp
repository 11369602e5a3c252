// Frame handshake for programs driven by test scripts on an X display. With ORB_TEST_SYNC=1 in
// the environment, a driver sets the property _ORB_SYNC_MARK (32-bit CARDINAL) on the
// application window after sending its input; the window thread notes the mark once every event
// that reached the display before it has gone through the window procedure; the frame step that
// follows takes it into its input snapshot, and once the frame drawn from that snapshot has been
// presented, the window thread writes the mark to _ORB_SYNC_ACK. A driver that waits for the
// acknowledgement therefore knows its input was seen and its result is on the screen, however
// busy the machine is. Without the variable nothing here runs.

#include "Platform/Sdl/SdlState.hpp"
#include "Platform/WindowSystem.hpp"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace orb::platform {

namespace {

bool Enabled() {
    static const bool enabled = [] {
        const char* value = std::getenv("ORB_TEST_SYNC");
        return value != nullptr && std::strcmp(value, "1") == 0;
    }();
    return enabled;
}

// Window thread only.
struct SyncWindow {
    Display* display = nullptr;
    ::Window window = 0;
    Atom mark = None;
    Atom ack = None;
    std::uint32_t windowId = 0;
    long lastRead = 0;
    long pending = 0;
    long written = 0;
};
SyncWindow g_sync;

std::atomic<long> g_seen{0}; // marks whose events have all been dispatched
std::atomic<long> g_presented{0}; // marks whose frame has been presented

// Main thread only: the mark taken by the last frame step's snapshot.
long g_snapshotMark = 0;

bool Attach(SDL_Window* w) {
    const std::uint32_t id = SDL_GetWindowID(w);
    if (g_sync.display != nullptr && g_sync.windowId == id) {
        return true;
    }
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(w, &info) == SDL_FALSE || info.subsystem != SDL_SYSWM_X11) {
        return false;
    }
    g_sync.display = info.info.x11.display;
    g_sync.window = info.info.x11.window;
    g_sync.windowId = id;
    g_sync.mark = XInternAtom(g_sync.display, "_ORB_SYNC_MARK", False);
    g_sync.ack = XInternAtom(g_sync.display, "_ORB_SYNC_ACK", False);
    return true;
}

long ReadMark() {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    long value = g_sync.lastRead;
    if (XGetWindowProperty(g_sync.display, g_sync.window, g_sync.mark, 0, 1, False, XA_CARDINAL, &type, &format, &count,
                           &after, &data) == Success &&
        data != nullptr) {
        if (type == XA_CARDINAL && format == 32 && count == 1) {
            value = *reinterpret_cast<long*>(data);
        }
        XFree(data);
    }
    return value;
}

bool SdlQueueEmpty() { return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 0; }

} // namespace

void ServeTestSync() {
    if (!Enabled() || SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        return;
    }
    SDL_Window* w = SDL_GetWindowFromID(AppWindowId());
    if (w == nullptr || !Attach(w)) {
        return;
    }
    // The reply to this read comes after every event the display sent before the mark was set;
    // the pump below moves those events into SDL's queue, and the mark counts as seen once
    // that queue has been emptied through the window procedure.
    const long mark = ReadMark();
    if (mark != g_sync.lastRead) {
        g_sync.lastRead = mark;
        g_sync.pending = mark;
    }
    if (g_sync.pending != g_seen.load()) {
        SDL_PumpEvents();
        if (SdlQueueEmpty()) {
            g_seen.store(g_sync.pending);
        }
    }
    const auto publish = [](Atom property, long value, long& written) {
        if (value != written) {
            written = value;
            XChangeProperty(g_sync.display, g_sync.window, property, XA_CARDINAL, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(&value), 1);
            XFlush(g_sync.display);
        }
    };
    publish(g_sync.ack, g_presented.load(), g_sync.written);
}

void FrameStepBoundary() {
    if (!Enabled()) {
        return;
    }
    // Called after the frame has been presented and before the next input snapshot: the frame
    // just presented was drawn from the snapshot that took g_snapshotMark.
    g_presented.store(g_snapshotMark);
    g_snapshotMark = g_seen.load();
}

} // namespace orb::platform
