/* Floods the X display with pointer motion through the X test extension, at a given rate, while
 * running a short script of presses on the way. Used to check that a program keeps up with fast
 * mice: it reports how many input snapshots a key pressed during the flood waited for (the
 * program runs with ORB_TEST_SYNC=1 and answers the marks set on its window).
 *
 *   motion_flood WINDOW RATE STEP...
 *     WINDOW   the program's window (decimal or 0x hexadecimal id)
 *     RATE     motion events per second
 *   steps, run in order:
 *     line X0 Y0 X1 Y1 MS   motion back and forth between two screen points for MS milliseconds
 *     down | up             the left button
 *     key KEYSYM            a key pressed and released, then a mark set; the flood goes on
 *
 * Prints "sent <events> <seconds> <events per second>", and "key <keysym> waited <snapshots>"
 * for each key once the program has acknowledged it ("waited -1" when it never did). Exits
 * with 0 when the program acknowledged everything in time, 1 otherwise, 2 on a usage error.
 */
#define _POSIX_C_SOURCE 200809L

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static Display* display;
static Window window;
static Atom markAtom, ackAtom, lagAtom;
static long mark;
static long events;

struct PendingKey {
    const char* name;
    long mark;
    long lag; /* -1 until acknowledged */
};
static struct PendingKey keys[16];
static int keyCount;

static double Now(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec + (double)t.tv_nsec / 1e9;
}

static long ReadCardinal(Atom property) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = NULL;
    long value = 0;
    if (XGetWindowProperty(display, window, property, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after,
                           &data) == Success &&
        data != NULL) {
        if (type == XA_CARDINAL && format == 32 && count == 1) {
            value = *(long*)data;
        }
        XFree(data);
    }
    return value;
}

static void SetMark(void) {
    ++mark;
    XChangeProperty(display, window, markAtom, XA_CARDINAL, 32, PropModeReplace, (unsigned char*)&mark, 1);
    XFlush(display);
}

/* Notes the lag of every key whose mark has been acknowledged. The lag property is written
 * before the acknowledgement, so it belongs to the acknowledged mark. */
static void CheckAcknowledged(void) {
    const long ack = ReadCardinal(ackAtom);
    for (int i = 0; i < keyCount; ++i) {
        if (keys[i].lag < 0 && ack >= keys[i].mark) {
            keys[i].lag = ack == keys[i].mark ? ReadCardinal(lagAtom) : -2;
        }
    }
}

static void Flood(int x0, int y0, int x1, int y1, int milliseconds, double rate) {
    const double start = Now();
    const double end = start + milliseconds / 1000.0;
    const int dx = x1 - x0, dy = y1 - y0;
    const int steps = abs(dx) > abs(dy) ? abs(dx) : (abs(dy) > 0 ? abs(dy) : 1);
    long sent = 0;
    double lastCheck = start;
    for (double now = start; now < end; now = Now()) {
        /* Catch up with the schedule, then sleep a little. */
        const long due = (long)((now - start) * rate);
        for (; sent < due; ++sent) {
            long position = sent % (2 * steps);
            if (position > steps) {
                position = 2 * steps - position;
            }
            XTestFakeMotionEvent(display, -1, x0 + (int)(dx * position / steps), y0 + (int)(dy * position / steps),
                                 CurrentTime);
            ++events;
        }
        XFlush(display);
        if (now - lastCheck > 0.02) {
            CheckAcknowledged();
            lastCheck = now;
        }
        struct timespec pause = {0, 200000};
        nanosleep(&pause, NULL);
    }
}

int main(int argc, char** argv) {
    if (argc < 3) {
        fprintf(stderr, "usage: motion_flood WINDOW RATE STEP...\n");
        return 2;
    }
    display = XOpenDisplay(NULL);
    if (display == NULL) {
        fprintf(stderr, "no display\n");
        return 2;
    }
    int eventBase, errorBase, major, minor;
    if (!XTestQueryExtension(display, &eventBase, &errorBase, &major, &minor)) {
        fprintf(stderr, "no X test extension\n");
        return 2;
    }
    window = (Window)strtoul(argv[1], NULL, 0);
    const double rate = atof(argv[2]);
    markAtom = XInternAtom(display, "_ORB_SYNC_MARK", False);
    ackAtom = XInternAtom(display, "_ORB_SYNC_ACK", False);
    lagAtom = XInternAtom(display, "_ORB_SYNC_LAG", False);
    mark = ReadCardinal(markAtom);

    const double start = Now();
    for (int i = 3; i < argc; ++i) {
        if (strcmp(argv[i], "line") == 0 && i + 5 < argc) {
            Flood(atoi(argv[i + 1]), atoi(argv[i + 2]), atoi(argv[i + 3]), atoi(argv[i + 4]), atoi(argv[i + 5]), rate);
            i += 5;
        } else if (strcmp(argv[i], "down") == 0 || strcmp(argv[i], "up") == 0) {
            XTestFakeButtonEvent(display, 1, strcmp(argv[i], "down") == 0, CurrentTime);
            XFlush(display);
        } else if (strcmp(argv[i], "key") == 0 && i + 1 < argc && keyCount < 16) {
            const KeyCode code = XKeysymToKeycode(display, XStringToKeysym(argv[i + 1]));
            if (code == 0) {
                fprintf(stderr, "unknown key %s\n", argv[i + 1]);
                return 2;
            }
            XTestFakeKeyEvent(display, code, True, CurrentTime);
            XTestFakeKeyEvent(display, code, False, CurrentTime);
            SetMark();
            keys[keyCount].name = argv[i + 1];
            keys[keyCount].mark = mark;
            keys[keyCount].lag = -1;
            ++keyCount;
            ++i;
        } else {
            fprintf(stderr, "bad step %s\n", argv[i]);
            return 2;
        }
    }
    const double seconds = Now() - start;
    printf("sent %ld %.3f %.0f\n", events, seconds, seconds > 0 ? events / seconds : 0.0);

    /* The flood is over: wait (generously) for whatever is still unacknowledged. */
    const double deadline = Now() + 60.0;
    int pending = 1;
    while (pending && Now() < deadline) {
        CheckAcknowledged();
        pending = 0;
        for (int k = 0; k < keyCount; ++k) {
            pending |= keys[k].lag == -1;
        }
        if (pending) {
            struct timespec pause = {0, 10000000};
            nanosleep(&pause, NULL);
        }
    }
    int status = 0;
    for (int k = 0; k < keyCount; ++k) {
        printf("key %s waited %ld\n", keys[k].name, keys[k].lag);
        status |= keys[k].lag < 0;
    }
    XCloseDisplay(display);
    return status;
}
