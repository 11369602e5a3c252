// Frame handshake for programs driven by test scripts on an X display. With ORB_TEST_SYNC=1 in
// the environment, a driver sets the property _ORB_SYNC_MARK (32-bit CARDINAL) on the
// application window after sending its input; the window thread notes the mark once every event
// that reached the display before it has gone through the window procedure; the frame step that
// follows takes it into its input snapshot, and once the frame drawn from that snapshot has been
// presented, the window thread writes the mark to _ORB_SYNC_ACK. A driver that waits for the
// acknowledgement therefore knows its input was seen and its result is on the screen, however
// busy the machine is. With the acknowledgement comes _ORB_SYNC_LAG: how many input snapshots
// were taken from the turn the window thread read the mark up to and including the one that
// took it (1 when the input reached the very next snapshot). Without the variable nothing here
// runs.

#include "Platform/Sdl/SdlState.hpp"
#include "Platform/WindowSystem.hpp"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace orb::platform {

bool TestSyncEnabled() {
    static const bool enabled = [] {
        const char* value = std::getenv("ORB_TEST_SYNC");
        return value != nullptr && std::strcmp(value, "1") == 0;
    }();
    return enabled;
}

namespace {

bool Enabled() { return TestSyncEnabled(); }

// Window thread only.
struct SyncWindow {
    Display* display = nullptr;
    ::Window window = 0;
    Atom mark = None;
    Atom ack = None;
    Atom lag = None;
    std::uint32_t windowId = 0;
    long lastRead = 0;
    long pending = 0;
    // The pending mark is seen once this many events have been dispatched in all.
    std::uint64_t dispatchTarget = 0;
    long pendingReadAtSnapshot = 0;
    long written = 0;
    long lagWritten = -1;
};
SyncWindow g_sync;

std::atomic<long> g_snapshots{0}; // input snapshots taken
std::atomic<long> g_seen{0}; // marks whose events have all been dispatched
std::atomic<long> g_seenReadAt{0}; // g_snapshots when the seen mark was read
std::atomic<long> g_presented{0}; // marks whose frame has been presented
std::atomic<long> g_presentedLag{0};

// Main thread only: the mark taken by the last frame step's snapshot.
long g_snapshotMark = 0;
long g_snapshotLag = 0;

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
    g_sync.lag = XInternAtom(g_sync.display, "_ORB_SYNC_LAG", False);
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

int SdlQueueLength() { return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT); }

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
    // the pump below moves those events into SDL's queue, and the mark counts as seen once as
    // many events as that queue then held have gone through the window procedure (events that
    // keep coming, a flood of motion, do not hold it back).
    const long mark = ReadMark();
    if (mark != g_sync.lastRead) {
        g_sync.lastRead = mark;
        g_sync.pending = mark;
        g_sync.pendingReadAtSnapshot = g_snapshots.load();
        SDL_PumpEvents();
        // A driver may have warped the pointer from one place outside the window to another,
        // which no event reports: its place is read before the mark can count as seen.
        ReadPointerIfOutside();
        g_sync.dispatchTarget = DispatchedEventCount() + static_cast<std::uint64_t>(std::max(SdlQueueLength(), 0));
    }
    if (g_sync.pending != g_seen.load() && DispatchedEventCount() >= g_sync.dispatchTarget) {
        g_seenReadAt.store(g_sync.pendingReadAtSnapshot);
        g_seen.store(g_sync.pending);
    }
    const auto publish = [](Atom property, long value, long& written) {
        if (value != written) {
            written = value;
            XChangeProperty(g_sync.display, g_sync.window, property, XA_CARDINAL, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(&value), 1);
            XFlush(g_sync.display);
        }
    };
    // The lag first: a driver that sees the acknowledgement reads the lag that goes with it.
    const long presented = g_presented.load();
    if (presented != g_sync.written) {
        publish(g_sync.lag, g_presentedLag.load(), g_sync.lagWritten);
    }
    publish(g_sync.ack, presented, g_sync.written);
}

void FrameStepBoundary() {
    if (!Enabled()) {
        return;
    }
    // Called after the frame has been presented and before the next input snapshot: the frame
    // just presented was drawn from the snapshot that took g_snapshotMark.
    g_presentedLag.store(g_snapshotLag);
    g_presented.store(g_snapshotMark);
    const long taken = g_snapshots.fetch_add(1) + 1;
    const long mark = g_seen.load();
    if (mark != g_snapshotMark) {
        g_snapshotLag = taken - g_seenReadAt.load();
    }
    g_snapshotMark = mark;
}

} // namespace orb::platform
