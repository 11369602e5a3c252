/* Drops a file on a window the way a file manager does: an X drag-and-drop (XDND) source that
 * offers the file as text/uri-list, moves over the window, drops, hands over the data when the
 * window asks for it and waits for the window to say it has finished.
 *
 *   drop_files WINDOW FILE
 *
 * WINDOW is an X window id (decimal or 0x hexadecimal) that announces XdndAware; FILE an
 * absolute path. Exit status 0 when the window accepted and finished the drop. */

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/select.h>
#include <time.h>

/* Shared by the functions below, which use it without checking; main opens it before it calls
   them. */
static Display* display;
/* Filled in by main once the display is open. Atoms are numbers given out by the X server, so they
   cannot be constants here. */
static Atom aAware, aEnter, aPosition, aStatus, aDrop, aFinished, aLeave, aSelection, aActionCopy, aUriList;

/* Sends one client message with five values. Xlib takes the data of a format 32 message as an
   array of long, even where long has 64 bits, and sends 32 bits of each. */
static void SendMessage(Window target, Atom type, long l0, long l1, long l2, long l3, long l4) {
    XEvent event;
    memset(&event, 0, sizeof event);
    event.xclient.type = ClientMessage;
    event.xclient.display = display;
    event.xclient.window = target;
    event.xclient.message_type = type;
    event.xclient.format = 32;
    event.xclient.data.l[0] = l0;
    event.xclient.data.l[1] = l1;
    event.xclient.data.l[2] = l2;
    event.xclient.data.l[3] = l3;
    event.xclient.data.l[4] = l4;
    /* With an empty event mask the server delivers the event to the client that created the
       window, whatever events that client has selected. */
    XSendEvent(display, target, False, NoEventMask, &event);
    XFlush(display);
}

/* file:// URI of an absolute path, every byte outside the unreserved set percent-encoded. */
static char* FileUri(const char* path) {
    char* uri = malloc(strlen(path) * 3 + 16);
    char* out = uri + sprintf(uri, "file://");
    /* The bytes are read as unsigned: a negative char would be widened to int and print as eight
       digits where two are meant. A space becomes %20, and the two UTF-8 bytes of é become %C3%A9. */
    for (const unsigned char* p = (const unsigned char*)path; *p; ++p) {
        if ((*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z') || (*p >= '0' && *p <= '9') || strchr("/-_.~", *p)) {
            *out++ = (char)*p;
        } else {
            out += sprintf(out, "%%%02X", *p);
        }
    }
    /* Each line of a text/uri-list ends in CR LF, also when there is only one. */
    strcpy(out, "\r\n");
    return uri;
}

/* Gives the drag-and-drop version the window announces, or -1 when the property is missing or
   cannot be read, which main's version check then turns away. */
static long AwareVersion(Window target) {
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = NULL;
    long version = -1;
    if (XGetWindowProperty(display, target, aAware, 0, 1, False, AnyPropertyType, &type, &format, &count, &after,
                           &data) == Success &&
        data != NULL && count == 1) {
        /* Xlib returns format 32 property data as an array of long, so the value is read at that
           width and not as a 32-bit integer. */
        version = (long)*(unsigned long*)data;
    }
    if (data != NULL) {
        XFree(data);
    }
    return version;
}

/* Waits up to `seconds` for an event; 0 on timeout. */
static int NextEvent(XEvent* event, int seconds) {
    /* The clock counts whole seconds and the test below is "later than", so the wait lasts between
       `seconds` and one second more. */
    const time_t end = time(NULL) + seconds;
    /* XPending also sends buffered requests and counts events Xlib has already read. Waiting on
       the connection alone could sleep while such an event sits in the queue. */
    while (!XPending(display)) {
        if (time(NULL) > end) {
            return 0;
        }
        /* select changes the set and may change the timeout, so both are made anew in each pass.
           The wait of a tenth of a second lets the loop look at the clock again. */
        fd_set fds;
        FD_ZERO(&fds);
        FD_SET(ConnectionNumber(display), &fds);
        struct timeval wait = {0, 100000};
        select(ConnectionNumber(display) + 1, &fds, NULL, NULL, &wait);
    }
    XNextEvent(display, event);
    return 1;
}

int main(int argc, char** argv) {
    if (argc != 3 || argv[2][0] != '/') {
        fprintf(stderr, "usage: drop_files WINDOW /ABSOLUTE/FILE\n");
        return 2;
    }
    display = XOpenDisplay(NULL);
    if (display == NULL) {
        fprintf(stderr, "no display\n");
        return 2;
    }
    /* Base 0 lets strtoul take both decimal and 0x notation. */
    const Window target = (Window)strtoul(argv[1], NULL, 0);
    aAware = XInternAtom(display, "XdndAware", False);
    aEnter = XInternAtom(display, "XdndEnter", False);
    aPosition = XInternAtom(display, "XdndPosition", False);
    aStatus = XInternAtom(display, "XdndStatus", False);
    aDrop = XInternAtom(display, "XdndDrop", False);
    aFinished = XInternAtom(display, "XdndFinished", False);
    aLeave = XInternAtom(display, "XdndLeave", False);
    aSelection = XInternAtom(display, "XdndSelection", False);
    aActionCopy = XInternAtom(display, "XdndActionCopy", False);
    aUriList = XInternAtom(display, "text/uri-list", False);

    const long aware = AwareVersion(target);
    if (aware < 3) {
        fprintf(stderr, "window %s does not take drops (XdndAware %ld)\n", argv[1], aware);
        return 1;
    }
    /* The drag uses the lower of the window's version and 5: a window with version 4 gets 4, one
       with a higher version than 5 gets 5. */
    const long version = aware < 5 ? aware : 5;
    /* This window is never shown. It identifies the drag's source, owns the selection and receives
       the target's answers. */
    const Window source = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    /* The selection is owned before the first message goes out, so the window can ask for the data
       as soon as it hears of the drag. */
    XSetSelectionOwner(display, aSelection, source, CurrentTime);

    /* The pointer's place: the middle of the window, in root coordinates. */
    XWindowAttributes attributes;
    XGetWindowAttributes(display, target, &attributes);
    int rootX = 0, rootY = 0;
    Window child;
    XTranslateCoordinates(display, target, DefaultRootWindow(display), attributes.width / 2, attributes.height / 2,
                          &rootX, &rootY, &child);

    char* const uri = FileUri(argv[2]);
    /* The version goes into the top byte, so version 5 gives 0x05000000. The lowest bit stays
       clear, which means that the offered types, three at most, are all in the message itself. */
    SendMessage(target, aEnter, (long)source, version << 24, (long)aUriList, None, None);
    /* The position is packed with x in the upper 16 bits and y in the lower: (400, 300) becomes
       400 × 65536 + 300 = 26214700. */
    SendMessage(target, aPosition, (long)source, 0, ((long)rootX << 16) | rootY, CurrentTime, (long)aActionCopy);

    int accepted = 0, dropped = 0, finished = 0;
    XEvent event;
    /* The 60 seconds are counted anew for each event, so they limit the silence between events and
       not the whole drop. */
    while (!finished && NextEvent(&event, 60)) {
        /* A window may send more than one status. Those that come after the drop are ignored, so
           the drop message is sent once. */
        if (event.type == ClientMessage && event.xclient.message_type == aStatus && !dropped) {
            /* The lowest bit says whether the window would take the drop at this position. */
            accepted = (event.xclient.data.l[1] & 1) != 0;
            if (!accepted) {
                /* Tells the window that the drag is over, so that it does not wait for a drop that
                   will not come. */
                SendMessage(target, aLeave, (long)source, 0, 0, 0, 0);
                fprintf(stderr, "the window refused the drop\n");
                return 1;
            }
            SendMessage(target, aDrop, (long)source, 0, CurrentTime, 0, 0);
            dropped = 1;
        } else if (event.type == ClientMessage && event.xclient.message_type == aFinished) {
            /* Only this message ends the loop with success; until then the window may still ask
               for the data, so the program has to stay and answer. */
            finished = 1;
        } else if (event.type == SelectionRequest) {
            XSelectionRequestEvent* request = &event.xselectionrequest;
            XEvent reply;
            memset(&reply, 0, sizeof reply);
            reply.xselection.type = SelectionNotify;
            reply.xselection.display = display;
            reply.xselection.requestor = request->requestor;
            reply.xselection.selection = request->selection;
            reply.xselection.target = request->target;
            reply.xselection.time = request->time;
            /* None means the request is refused. It stays that way unless the data is stored
               below, so a request for another type still gets an answer and the window is not left
               waiting. */
            reply.xselection.property = None;
            if (request->target == aUriList && request->property != None) {
                /* The data is stored before the reply is sent, so it is there when the window
                   hears of it. The length covers the CR LF but not the terminator. */
                XChangeProperty(display, request->requestor, request->property, aUriList, 8, PropModeReplace,
                                (const unsigned char*)uri, (int)strlen(uri));
                reply.xselection.property = request->property;
            }
            XSendEvent(display, request->requestor, False, NoEventMask, &reply);
            XFlush(display);
        }
    }
    /* Freed only after the loop, since the window may ask for the data more than once. */
    free(uri);
    if (!finished) {
        /* The two numbers show how far it got: 0 and 0 mean that no status ever came, 1 and 1 that
           the window took the drop but did not report its end. */
        fprintf(stderr, "the window did not finish the drop (accepted %d, dropped %d)\n", accepted, dropped);
        return 1;
    }
    XCloseDisplay(display);
    return 0;
}
