// Pointer motion anywhere on an X display, so that the window thread can sleep until the pointer
// moves instead of reading its place on a timer while it is outside the application window.
//
// Motion over other programs' windows is not sent to this program's windows; XInput 2's raw
// motion events, selected on the root window, are sent whichever window the pointer is over
// (and during other programs' grabs). They come on a connection of this file's own, so that
// SDL's selection on its connection stays as SDL made it and nothing here reads SDL's events.
// A raw event carries no position: its arrival only says that the place is worth reading again,
// which is asked of the server on the same connection (SDL's global pointer state is refreshed
// only by what SDL itself is told, so outside the window it can stay where it was). Moves that
// are not device motion (a warp by another program) make no raw event.

#include "Platform/Sdl/SdlState.hpp"

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

#include <string>

namespace orb::platform {

namespace {

// Window thread only.
struct PointerWatch {
    Display* display = nullptr;
    std::string displayName; // the display the connection was opened for
    int opcode = 0; // the XInput extension's major opcode
};
PointerWatch g_watch;

bool Open(const std::string& name) {
    Display* d = XOpenDisplay(name.c_str());
    if (d == nullptr) {
        return false;
    }
    int opcode = 0, firstEvent = 0, firstError = 0;
    int major = 2, minor = 2; // raw events reach the root window during grabs from 2.1 on
    if (!XQueryExtension(d, "XInputExtension", &opcode, &firstEvent, &firstError) ||
        XIQueryVersion(d, &major, &minor) != Success || major < 2 || (major == 2 && minor < 1)) {
        XCloseDisplay(d);
        return false;
    }
    unsigned char mask[XIMaskLen(XI_LASTEVENT)] = {};
    XISetMask(mask, XI_RawMotion);
    XIEventMask selection{XIAllMasterDevices, static_cast<int>(sizeof mask), mask};
    XISelectEvents(d, DefaultRootWindow(d), &selection, 1);
    XFlush(d);
    g_watch.display = d;
    g_watch.opcode = opcode;
    return true;
}

} // namespace

int PointerWatchDescriptor(void* appDisplay) {
    if (appDisplay == nullptr) {
        return -1;
    }
    const std::string name = DisplayString(static_cast<Display*>(appDisplay));
    // A display without XInput 2 is not asked again: its name stays, with no connection.
    if (name != g_watch.displayName) {
        ClosePointerWatch();
        g_watch.displayName = name;
        Open(name);
    }
    return g_watch.display != nullptr ? ConnectionNumber(g_watch.display) : -1;
}

bool ReadPointerOnDisplay(void* appDisplay, int& x, int& y) {
    // Only on a connection already open: the first is opened by the window thread's wait, not
    // by a caller on the way to the first frame (the input subsystem's start).
    if (appDisplay == nullptr || g_watch.display == nullptr ||
        g_watch.displayName != DisplayString(static_cast<Display*>(appDisplay))) {
        return false;
    }
    ::Window root = 0, child = 0;
    int windowX = 0, windowY = 0;
    unsigned int buttons = 0;
    if (!XQueryPointer(g_watch.display, DefaultRootWindow(g_watch.display), &root, &child, &x, &y, &windowX, &windowY,
                       &buttons)) {
        return false; // on another screen of the display
    }
    return true;
}

bool TakePointerMotion() {
    if (g_watch.display == nullptr) {
        return false;
    }
    bool moved = false;
    while (XPending(g_watch.display) > 0) {
        XEvent event;
        XNextEvent(g_watch.display, &event);
        if (event.xcookie.type == GenericEvent && event.xcookie.extension == g_watch.opcode &&
            event.xcookie.evtype == XI_RawMotion) {
            moved = true;
        }
    }
    return moved;
}

void ClosePointerWatch() {
    if (g_watch.display != nullptr) {
        XCloseDisplay(g_watch.display);
    }
    g_watch = PointerWatch{};
}

} // namespace orb::platform
