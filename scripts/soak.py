#!/usr/bin/python3
"""Soak run of Tessel: a seeded random sequence of real X input (xdotool) on the display this
runs on, with checks along the way. Run it through scripts/soak.sh, which gives it a virtual
display of its own.

  soak.py [--actions N] [--seed S] [--check-every K] [--build DIR] [--keep]

Actions: strokes (the pen walking over every size from 1 to 100 and back), zoom in and out,
panning with the right button, re-centring, mirror and flip, runs of undo and redo, saves in
every format through the save dialog, opens of saved files (the open dialog or a drop), the
colour dialog (a swatch or cancelled), window resizes and maximizing through the window manager.

Checks: every save decodes with Pillow to the canvas the window showed just before it (lossy
formats within a tolerance), and every open shows the file's picture; every K actions the
program is alive and answers the input handshake, its resident and proportional anonymous
memory (/proc/PID/smaps_rollup) stay within a bound set from the first measurement and the
edit history's budget, and its log holds no error entry. Prints the memory curve and a summary;
exits 1 when any check failed.
"""
import argparse
import ctypes
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

from PIL import Image

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DEADLINE = 60  # seconds a single step may take on a busy machine
HISTORY_BUDGET_MIB = 256  # EditHistory::DefaultBudget
CANVAS = 128
FORMATS = ["png", "bmp", "jpg", "gif", "tga", "dds", "webp", "jp2", "tif", "ppm"]
LOSSY = {"jpg": 12.0, "webp": 12.0, "jp2": 12.0}  # largest mean difference per channel allowed
SAVE_TITLE = "名前をつけて保存"
OPEN_TITLE = "開く"
COLOUR_TITLE = "色の設定"


def sh(command, check=False):
    result = subprocess.run(command, shell=True, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    if check and result.returncode != 0:
        raise RuntimeError("failed: " + command)
    return result.stdout.decode("utf-8", "replace")


def wait_until(condition, what, seconds=DEADLINE, pause=0.05):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        value = condition()
        if value:
            return value
        time.sleep(pause)
    raise RuntimeError("timed out waiting for " + what)


class Failure(Exception):
    pass


class X:
    """The X calls of the busy path, made in this process (libX11 and the X test extension, as
    xdotool makes them): keys, buttons and pointer motion, and the handshake's properties."""

    def __init__(self):
        self.lib = ctypes.cdll.LoadLibrary("libX11.so.6")
        self.test = ctypes.cdll.LoadLibrary("libXtst.so.6")
        lib = self.lib
        lib.XOpenDisplay.restype = ctypes.c_void_p
        lib.XOpenDisplay.argtypes = [ctypes.c_char_p]
        lib.XInternAtom.restype = ctypes.c_ulong
        lib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        lib.XStringToKeysym.restype = ctypes.c_ulong
        lib.XStringToKeysym.argtypes = [ctypes.c_char_p]
        lib.XKeysymToKeycode.restype = ctypes.c_ubyte
        lib.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        lib.XChangeProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_int,
                                        ctypes.c_int, ctypes.c_void_p, ctypes.c_int]
        lib.XGetWindowProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_long,
                                           ctypes.c_long, ctypes.c_int, ctypes.c_ulong,
                                           ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_int),
                                           ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_ulong),
                                           ctypes.POINTER(ctypes.c_void_p)]
        lib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        lib.XFree.argtypes = [ctypes.c_void_p]
        self.test.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.test.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.test.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                                   ctypes.c_ulong]
        # A window that went away answers with an error: ignored, the caller sees no property.
        self.handler = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)(lambda d, e: 0)
        lib.XSetErrorHandler(self.handler)
        self.display = lib.XOpenDisplay(None)
        if not self.display:
            raise Failure("cannot open the display")
        self.mark_atom = lib.XInternAtom(self.display, b"_ORB_SYNC_MARK", 0)
        self.ack_atom = lib.XInternAtom(self.display, b"_ORB_SYNC_ACK", 0)
        self.entry_atom = lib.XInternAtom(self.display, b"_ORB_SYNC_ENTRY", 0)
        self.codes = {}

    def code(self, key):
        if key not in self.codes:
            self.codes[key] = self.lib.XKeysymToKeycode(self.display, self.lib.XStringToKeysym(key.encode()))
        return self.codes[key]

    def key(self, key, down):
        self.test.XTestFakeKeyEvent(self.display, self.code(key), 1 if down else 0, 0)
        self.lib.XSync(self.display, 0)

    def button(self, number, down):
        self.test.XTestFakeButtonEvent(self.display, number, 1 if down else 0, 0)
        self.lib.XSync(self.display, 0)

    def move(self, x, y):
        self.test.XTestFakeMotionEvent(self.display, 0, x, y, 0)
        self.lib.XSync(self.display, 0)

    def set_mark(self, window, value):
        data = (ctypes.c_long * 1)(value)
        self.lib.XChangeProperty(self.display, int(window), self.mark_atom, 6, 32, 0, data, 1)  # CARDINAL, replace
        self.lib.XSync(self.display, 0)

    def ack(self, window):
        kind, size, count, after = ctypes.c_ulong(), ctypes.c_int(), ctypes.c_ulong(), ctypes.c_ulong()
        data = ctypes.c_void_p()
        status = self.lib.XGetWindowProperty(self.display, int(window), self.ack_atom, 0, 1, 0, 0, ctypes.byref(kind),
                                             ctypes.byref(size), ctypes.byref(count), ctypes.byref(after),
                                             ctypes.byref(data))
        value = 0
        if status == 0 and data.value:
            if count.value >= 1 and size.value == 32:
                value = ctypes.cast(data, ctypes.POINTER(ctypes.c_long))[0]
            self.lib.XFree(data)
        return value

    def entry(self, window):
        """The text of a dialog's focused entry as of its last acknowledgement (None when the
        focus was not in an entry)."""
        kind, size, count, after = ctypes.c_ulong(), ctypes.c_int(), ctypes.c_ulong(), ctypes.c_ulong()
        data = ctypes.c_void_p()
        status = self.lib.XGetWindowProperty(self.display, int(window), self.entry_atom, 0, 4096, 0, 0,
                                             ctypes.byref(kind), ctypes.byref(size), ctypes.byref(count),
                                             ctypes.byref(after), ctypes.byref(data))
        if status != 0 or not data.value:
            return None
        text = ctypes.string_at(data.value, count.value).decode("utf-8", errors="replace")
        self.lib.XFree(data)
        return text


class Tessel:
    def __init__(self, build, folder):
        self.folder = folder
        os.makedirs(os.path.join(folder, "user", "state"))
        os.makedirs(os.path.join(folder, "user", "config"))
        shutil.copy2(os.path.join(build, "bin", "tessel"), os.path.join(folder, "tessel"))
        shutil.copytree(os.path.join(build, "bin", "engine"), os.path.join(folder, "engine"))
        self.drop_program = os.path.join(build, "bin", "drop_files")
        env = dict(os.environ, ORB_TEST_SYNC="1", XDG_STATE_HOME=os.path.join(folder, "user", "state"),
                   XDG_CONFIG_HOME=os.path.join(folder, "user", "config"))
        self.output = open(os.path.join(folder, "output.txt"), "wb")
        self.process = subprocess.Popen(["./tessel"], cwd=folder, env=env, stdout=self.output, stderr=self.output)
        self.x11 = X()
        # The first window found may be the splash, gone a moment later: the main window is the
        # one that answers the input handshake.
        self.mark = 0
        end = time.monotonic() + 180
        while True:
            self.window = wait_until(self._find_main, "the window", 180, 0.2)
            try:
                self.sync(seconds=10)
                break
            except Failure:
                if time.monotonic() > end:
                    raise
        self.geometry()

    def _find_main(self):
        if self.process.poll() is not None:
            raise Failure("the program ended at start (status %s)" % self.process.returncode)
        for w in sh("xdotool search --onlyvisible --pid %d --name 'Tessel$' 2>/dev/null" % self.process.pid).split():
            if "DIALOG" not in sh("xprop -id %s _NET_WM_WINDOW_TYPE 2>/dev/null" % w):
                return w
        return None

    def alive(self):
        return self.process.poll() is None

    def focused(self):
        return int(sh("xdotool getwindowfocus -f 2>/dev/null").strip() or 0)

    def keep_focus(self):
        """Gives the main window the keyboard back when it has lost it (the window manager may
        leave it elsewhere after a dialog or a resize); returns who had it, or None."""
        had = self.focused()
        if had == int(self.window):
            return None
        name = sh("xdotool getwindowname %d 2>/dev/null" % had).strip() if had else ""
        for _ in range(100):
            sh("xdotool windowactivate %s 2>/dev/null || xdotool windowfocus %s 2>/dev/null" %
               (self.window, self.window))
            if self.focused() == int(self.window):
                break
            time.sleep(0.1)
        self.sync()
        return "%d %r" % (had, name)

    def geometry(self):
        info = sh("xwininfo -id %s" % self.window)
        field = lambda name: int(re.search(name + r":\s+(-?\d+)", info).group(1))
        self.x, self.y = field("Absolute upper-left X"), field("Absolute upper-left Y")
        self.width, self.height = field("Width"), field("Height")

    def _ack(self, window):
        return self.x11.ack(window)

    def sync(self, window=None, seconds=DEADLINE):
        """Waits until the window has taken every input sent so far into a frame."""
        window = window or self.window
        mark = max(self.mark, self._ack(window)) + 1
        if window == self.window:
            self.mark = mark
        end = time.monotonic() + seconds
        tries = 0
        while self._ack(window) < mark:
            if not self.alive():
                raise Failure("the program ended (status %s)" % self.process.returncode)
            if time.monotonic() > end:
                raise Failure("window %s did not acknowledge its input" % window)
            if tries % 20 == 0:  # a dialog listens for the property only after its first event
                self.x11.set_mark(window, mark)
            tries += 1
            time.sleep(0.002)

    def xdo(self, args):
        sh("xdotool " + args)

    def at(self, cx, cy):
        return "%d %d" % (self.x + cx, self.y + cy)

    def tap(self, key, times=1):
        for _ in range(times):
            self.x11.key(key, True)
            self.sync()
            self.x11.key(key, False)
            self.sync()

    def ctrl(self, key):
        self.x11.key("Control_L", True)
        self.x11.key(key, True)
        self.sync()
        self.x11.key(key, False)
        self.x11.key("Control_L", False)
        self.sync()

    def stroke(self, points, button=1):
        # The press comes after the motion to its point, so the frame that takes both paints
        # from there.
        self.x11.move(self.x + points[0][0], self.y + points[0][1])
        self.x11.button(button, True)
        self.sync()
        for p in points[1:]:
            self.x11.move(self.x + p[0], self.y + p[1])
        self.sync()
        self.x11.button(button, False)
        self.sync()

    # Dialogs and boxes: a visible window of the program's own with the title, not the main one.
    def find(self, title):
        for w in sh("xdotool search --onlyvisible --pid %d 2>/dev/null" % self.process.pid).split():
            if w != self.window and sh("xdotool getwindowname %s 2>/dev/null" % w).rstrip("\n") == title:
                return w
        return None

    def wait_window(self, title, seconds=DEADLINE):
        w = wait_until(lambda: self.find(title) or (not self.alive() and "gone"), "a window named " + title,
                       seconds, 0.1)
        if w == "gone":
            raise Failure("the program ended (status %s)" % self.process.returncode)
        for _ in range(100):
            sh("xdotool windowfocus %s 2>/dev/null" % w)
            if int(sh("xdotool getwindowfocus -f 2>/dev/null").strip() or 0) == int(w):
                break
            time.sleep(0.1)
        self.sync(w)
        return w

    def wait_gone(self, title):
        wait_until(lambda: self.find(title) is None, "the window %s to go" % title, DEADLINE, 0.1)

    def open_dialog(self, key, title):
        self.xdo("keydown Control_L keydown " + key)
        w = self.wait_window(title)
        self.xdo("keyup %s keyup Control_L" % key)
        return w

    def type_path(self, dialog, first_key, path):
        """Types the path into the chooser's name or location field and accepts it. Under load a
        key can reach the chooser without its modifier (Ctrl+A typed as "a"): the field's text is
        read back (the dialog publishes it with each acknowledgement) and typed again until it
        holds the path."""
        for attempt in range(5):
            self.xdo("key " + first_key)
            self.sync(dialog)
            if self.x11.entry(dialog) is None and first_key == "ctrl+l":
                continue  # Ctrl+L hid the location field that had the keyboard already
            self.xdo("key ctrl+a")
            self.xdo("type --delay 5 '%s'" % path)
            self.sync(dialog)
            if self.x11.entry(dialog) == path:
                break
        else:
            raise Failure("the chooser's field holds %r, not %r" % (self.x11.entry(dialog), path))
        time.sleep(0.5)  # the chooser's name completion gives no sign when it is done
        self.accept(dialog)

    def accept(self, dialog):
        """Presses Return until the chooser is gone or has opened a window of its own: a Return
        that comes while the chooser fills in its name completion can be taken by it."""
        title = sh("xdotool getwindowname %s 2>/dev/null" % dialog).rstrip("\n")
        before = set(self.program_windows())
        for attempt in range(10):
            self.xdo("key Return")
            try:
                self.sync(dialog, seconds=10)
            except Failure:
                pass  # gone while answering
            end = time.monotonic() + 3
            while time.monotonic() < end:
                if self.find(title) is None or set(self.program_windows()) - before:
                    return
                time.sleep(0.1)
        raise Failure("the chooser %s is still open after Return" % title)

    def program_windows(self):
        return sh("xdotool search --onlyvisible --pid %d 2>/dev/null" % self.process.pid).split()

    def answer(self, title, keys):
        box = self.wait_window(title)
        for _ in range(20):
            self.xdo("key " + keys)
            try:
                wait_until(lambda: self.find(title) is None, "the box to go", 5, 0.1)
                return
            except RuntimeError:
                self.sync(box)
        raise Failure("the box %s did not go" % title)

    def capture_canvas(self):
        """The canvas as shown at zoom 1 around the window centre."""
        shot = os.path.join(self.folder, "capture.png")
        sh("import -window %s %s 2>/dev/null" % (self.window, shot))
        with Image.open(shot) as image:
            left = self.width // 2 - CANVAS // 2
            top = self.height // 2 - CANVAS // 2
            return image.convert("RGB").crop((left, top, left + CANVAS, top + CANVAS))

    def rss(self):
        values = {}
        with open("/proc/%d/smaps_rollup" % self.process.pid) as rollup:
            for line in rollup:
                parts = line.split()
                if len(parts) >= 2 and parts[0] in ("Rss:", "Pss_Anon:"):
                    values[parts[0][:-1]] = int(parts[1]) / 1024.0
        return values

    def log_entries(self, kind):
        path = os.path.join(self.folder, "tessel_log.html")
        if not os.path.exists(path):
            return []
        text = open(path, encoding="utf-8", errors="replace").read()
        return re.findall(r'<p class="%s">(.*?)</p>' % kind, text)

    def stop(self):
        if self.alive():
            self.process.send_signal(signal.SIGKILL)
        self.process.wait()
        self.output.close()


def fit_zoom(width, height, client_width, client_height, strip=20):
    """The zoom Tessel opens a picture at: the largest step of 0.5 up to 20 at which it fits
    the window, its status line's strip kept free above and below."""
    zoom = 20.0
    while zoom > 0.5 and (width * zoom > client_width or height * zoom > client_height - 2 * strip):
        zoom -= 0.5
    return zoom


def difference(a, b):
    if a.size != b.size:
        return None
    pa, pb = a.tobytes(), b.tobytes()
    return sum(abs(x - y) for x, y in zip(pa, pb)) / len(pa)


class Soak:
    def __init__(self, tessel, rng, log):
        self.t = tessel
        self.rng = rng
        self.log = log
        self.zoom = 1.0
        self.pen = 1
        self.pen_direction = 1
        self.pens_used = set()
        self.saves = []  # (path, format)
        self.saves_checked = 0
        self.opens_checked = 0
        self.failures = []
        self.maximized = False
        self.enlarged = 0  # times the window was too small to show the canvas and was enlarged

    def fail(self, text):
        self.failures.append(text)
        self.log("FAIL: " + text)

    def point(self):
        return (self.rng.randrange(4, max(5, self.t.width - 4)), self.rng.randrange(4, max(5, self.t.height - 4)))

    def canvas_point(self):
        # Mostly over the canvas at zoom 1 around the centre, so that strokes land on it.
        half = int(CANVAS * self.zoom / 2)
        cx, cy = self.t.width // 2, self.t.height // 2
        return (cx + self.rng.randint(-half, half), cy + self.rng.randint(-half, half))

    # ---- actions
    def stroke(self):
        # The pen walks 1 → 100 → 1, one size before each stroke.
        if not 1 <= self.pen + self.pen_direction <= 100:
            self.pen_direction = -self.pen_direction
        self.pen += self.pen_direction
        self.t.tap("Right" if self.pen_direction > 0 else "Left")
        self.pens_used.add(self.pen)
        points = [self.canvas_point() for _ in range(self.rng.randint(2, 5))]
        self.t.stroke(points)
        
    def zoom_step(self):
        up = self.rng.random() < 0.5
        self.t.tap("Up" if up else "Down")
        self.zoom = min(20.0, max(0.5, self.zoom + (0.5 if up else -0.5)))

    def pan(self):
        start = self.point()
        self.t.stroke([start, (start[0] + self.rng.randint(-60, 60), start[1] + self.rng.randint(-60, 60))], 3)

    def recentre(self):
        self.t.tap("d")

    def mirror_or_flip(self):
        self.t.tap(self.rng.choice(["r", "f"]))

    def undo_redo(self):
        for _ in range(self.rng.randint(1, 6)):
            self.t.ctrl("z")
        for _ in range(self.rng.randint(0, 6)):
            self.t.ctrl("y")

    def show_at_zoom_one(self):
        # A window the window manager left smaller than the picture and its status line cannot
        # show the whole canvas at zoom 1: it is made larger first (counted in the summary).
        self.t.geometry()
        if self.t.width < CANVAS or self.t.height < CANVAS + 2 * 20:
            self.enlarged += 1
            if self.maximized:
                self.maximize()
            self.t.xdo("windowsize %s 640 480" % self.t.window)
            self.settle()
        self.t.tap("d")
        while self.zoom > 1.0:
            self.t.tap("Down")
            self.zoom -= 0.5
        while self.zoom < 1.0:
            self.t.tap("Up")
            self.zoom += 0.5
        self.t.sync()

    def save(self):
        fmt = FORMATS[len(self.saves) % len(FORMATS)]
        path = os.path.join(self.t.folder, "saved", "soak-%d.%s" % (len(self.saves) + 1, fmt))
        self.show_at_zoom_one()
        shown = self.t.capture_canvas()
        dialog = self.t.open_dialog("s", SAVE_TITLE)
        self.t.type_path(dialog, "ctrl+a", path)
        self.t.wait_gone(SAVE_TITLE)
        self.t.sync()
        if self.t.find("保存エラー"):
            self.fail("saving %s was refused" % path)
            self.t.answer("保存エラー", "Return")
            return
        if not os.path.exists(path):
            self.fail("no file after saving " + path)
            return
        self.saves.append((path, fmt))
        try:
            with Image.open(path) as image:
                saved = image.convert("RGB")
        except Exception as error:  # any decoding failure is a finding
            self.fail("Pillow cannot decode %s: %s" % (path, error))
            return
        diff = difference(saved, shown)
        allowed = LOSSY.get(fmt, 0.0)
        if fmt == "gif" and len(set(shown.getdata())) > 256:
            allowed = 4.0  # more colours than a GIF holds (an opened lossy picture): reduced to 256
        if diff is None or diff > allowed:
            # Keep what was compared, and the canvas as it shows now, to tell a wrong file from
            # a capture taken while the canvas was not what it seemed.
            base = os.path.join(self.t.folder, os.path.basename(path))
            shown.save(base + ".shown-before.png")
            again = self.t.capture_canvas()
            again.save(base + ".shown-after.png")
            self.fail("%s differs from the canvas shown (mean %s, allowed %s; against the canvas shown after "
                      "the save: %s; kept: %s.shown-*.png)" % (path, diff, allowed, difference(saved, again), base))
        self.saves_checked += 1
        title = self.t.window_title()
        if title != os.path.basename(path) + " - Tessel":
            self.fail("title after saving %s is %r" % (path, title))

    def open_saved(self):
        if not self.saves:
            return self.save()
        path, fmt = self.rng.choice(self.saves)
        by_drop = self.rng.random() < 0.5
        unsaved = self.t.window_title().startswith("*")  # the question about unsaved work comes
        if by_drop:
            result = subprocess.run([self.t.drop_program, self.t.window, path], stdout=subprocess.PIPE,
                                    stderr=subprocess.STDOUT)
            if result.returncode != 0:
                self.fail("drop_files: " + result.stdout.decode(errors="replace"))
                return
        else:
            dialog = self.t.open_dialog("o", OPEN_TITLE)
            self.t.type_path(dialog, "ctrl+l", path)
        if unsaved:
            # No lets the unsaved work go.
            self.t.answer("Tessel", "alt+n")
        if not by_drop:
            self.t.wait_gone(OPEN_TITLE)
        self.t.sync()
        if self.t.find("開くエラー"):
            self.fail("opening %s was refused" % path)
            self.t.answer("開くエラー", "Return")
            return
        # An opened picture starts at the largest zoom at which it fits: Down goes to the least
        # zoom from there (a few more presses than the fit needs do nothing), then back to 1.
        self.t.geometry()
        fit = fit_zoom(CANVAS, CANVAS, self.t.width, self.t.height)
        self.t.tap("Down", int((fit - 0.5) / 0.5) + 4)
        self.zoom = 0.5
        self.show_at_zoom_one()
        shown = self.t.capture_canvas()
        title = self.t.window_title()
        if title != os.path.basename(path) + " - Tessel":
            self.fail("title after opening %s is %r" % (path, title))
        with Image.open(path) as image:
            expected = image.convert("RGB")
        diff = difference(shown, expected)
        if diff is None or diff > LOSSY.get(fmt, 0.0):
            kept = os.path.join(self.t.folder, "shown-%s.png" % os.path.basename(path))
            shown.save(kept)
            self.fail("opened %s shows another picture (mean %s; as shown: %s)" % (path, diff, kept))
        self.opens_checked += 1

    def colour(self):
        dialog = self.t.open_dialog("c", COLOUR_TITLE)
        if self.rng.random() < 0.25:
            self.t.xdo("key Escape")
        else:
            self.t.xdo("key Tab")
            self.t.sync(dialog)
            for _ in range(self.rng.randint(0, 4)):
                self.t.xdo("key Right")
                self.t.sync(dialog)
            self.t.xdo("key Return")
            self.t.sync(dialog)
            self.t.xdo("key Return")
        self.t.wait_gone(COLOUR_TITLE)
        self.t.sync()

    def resize(self):
        if self.maximized:
            return self.maximize()
        w, h = self.rng.randint(300, 1000), self.rng.randint(260, 800)
        self.t.xdo("windowsize %s %d %d" % (self.t.window, w, h))
        self.settle()

    def maximize(self):
        extents = sh("xprop -id %s _NET_FRAME_EXTENTS" % self.t.window)
        found = re.search(r"= (\d+), (\d+), (\d+), (\d+)", extents)
        if not found or int(found.group(3)) == 0:
            return
        top = int(found.group(3))
        self.t.geometry()
        self.t.xdo("mousemove --sync %d %d click --repeat 2 --delay 80 1" %
                   (self.t.x + self.t.width // 2, self.t.y - top // 2))
        self.maximized = not self.maximized
        self.settle()

    def settle(self):
        # The client size changes in steps: wait until it stays put, then for a frame.
        before = None
        end = time.monotonic() + DEADLINE
        while time.monotonic() < end:
            time.sleep(0.1)
            self.t.geometry()
            now = (self.t.x, self.t.y, self.t.width, self.t.height)
            if now == before:
                break
            before = now
        self.t.sync()


ACTIONS = [  # (weight, name)
    (40, "stroke"), (8, "zoom_step"), (6, "pan"), (3, "recentre"), (6, "mirror_or_flip"), (10, "undo_redo"),
    (2, "save"), (1, "open_saved"), (1, "colour"), (1, "resize"), (1, "maximize"),
]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--actions", type=int, default=1000)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--check-every", type=int, default=200)
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    parser.add_argument("--keep", action="store_true", help="keep the run's folder")
    options = parser.parse_args()
    rng = random.Random(options.seed)
    started = time.monotonic()

    def log(text):
        print("[%7.1fs] %s" % (time.monotonic() - started, text), flush=True)

    wm = subprocess.Popen(["openbox", "--sm-disable"], stderr=subprocess.DEVNULL)
    wait_until(lambda: "=" in sh("id=$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | sed -n 's/.*# //p'); "
                                 "[ -n \"$id\" ] && xprop -id \"$id\" _NET_WM_NAME 2>/dev/null"),
               "the window manager")
    folder = tempfile.mkdtemp(prefix="tessel-soak-")
    os.makedirs(os.path.join(folder, "saved"))
    tessel = None
    soak = None
    curve = []
    recent = []  # the last actions, shown when the run stops
    focus_returns = []  # before which action the main window had lost the keyboard, and to whom
    status = 1
    try:
        tessel = Tessel(options.build, folder)
        tessel.window_title = lambda: sh("xdotool getwindowname %s 2>/dev/null" % tessel.window).rstrip("\n")
        wait_until(lambda: tessel.sync() or True, "the first frame")
        # The tool panel is hidden: the actions and the canvas checks take the whole window as
        # the picture's view (the panel has tests of its own).
        tessel.tap("Tab")
        soak = Soak(tessel, rng, log)
        names = [name for weight, name in ACTIONS for _ in range(weight)]
        counts = {}
        baseline = None
        peak = {"Rss": 0.0, "Pss_Anon": 0.0}
        for done in range(options.actions + 1):
            if done % options.check_every == 0 or done == options.actions:
                tessel.sync()  # alive and answering
                memory = tessel.rss()
                for key in peak:
                    peak[key] = max(peak[key], memory.get(key, 0.0))
                if baseline is None:
                    baseline = memory
                curve.append((done, time.monotonic() - started, memory["Rss"], memory["Pss_Anon"]))
                log("check at %d actions: Rss %.1f MiB, Pss_Anon %.1f MiB, saves checked %d, opens checked %d" %
                    (done, memory["Rss"], memory["Pss_Anon"], soak.saves_checked, soak.opens_checked))
                # The history may grow to its budget; the rest is the program's working set, which
                # must not grow with the number of actions.
                for key, slack in (("Rss", 192), ("Pss_Anon", 128)):
                    bound = baseline[key] + HISTORY_BUDGET_MIB + slack
                    if memory[key] > bound:
                        soak.fail("%s %.1f MiB is over its bound %.1f MiB" % (key, memory[key], bound))
                errors = tessel.log_entries("error")
                if errors:
                    soak.fail("the log holds %d error entries, the first: %s" % (len(errors), errors[0]))
            if done == options.actions:
                break
            name = rng.choice(names)
            counts[name] = counts.get(name, 0) + 1
            recent = (recent + ["%d %s" % (done + 1, name)])[-12:]
            lost = tessel.keep_focus()
            if lost is not None:
                focus_returns.append("%d: %s" % (done + 1, lost))
            getattr(soak, name)()
        elapsed = time.monotonic() - started
        print("\nmemory curve (actions, seconds, Rss MiB, Pss_Anon MiB):")
        for row in curve:
            print("  %6d %8.1f %8.1f %8.1f" % row)
        print("actions: %d in %.0f s (%s)" % (options.actions, elapsed,
                                             ", ".join("%s %d" % kv for kv in sorted(counts.items()))))
        print("pen sizes used: %d of 100" % len(soak.pens_used))
        print("memory: peak Rss %.1f MiB, peak Pss_Anon %.1f MiB; final Rss %.1f MiB, Pss_Anon %.1f MiB" %
              (peak["Rss"], peak["Pss_Anon"], curve[-1][2], curve[-1][3]))
        print("saves checked: %d, opens checked: %d; log: %d fail, %d warning entries" %
              (soak.saves_checked, soak.opens_checked, len(tessel.log_entries("fail")),
               len(tessel.log_entries("warning"))))
        print("window enlarged to show the whole canvas: %d times" % soak.enlarged)
        print("keyboard given back to the main window: %d times%s" %
              (len(focus_returns), (" (first: " + "; ".join(focus_returns[:5]) + ")") if focus_returns else ""))
        status = 1 if soak.failures else 0
    except (Failure, RuntimeError) as error:
        print("soak stopped: %s" % error, flush=True)
        print("last actions: " + ", ".join(recent))
        # What the screen showed, and which windows were open, when the run stopped.
        sh("import -silent -window root '%s' 2>/dev/null" % os.path.join(folder, "screen.png"))
        print("windows: " + sh("xdotool search --onlyvisible --name '' getwindowname %@ 2>/dev/null")
              .replace("\n", " | "))
    finally:
        if soak is not None and soak.failures:
            print("%d failed checks:" % len(soak.failures))
            for failure in soak.failures[:20]:
                print("  " + failure)
        if tessel is not None:
            tessel.stop()
            if status != 0:
                sys.stdout.write("--- program output (last lines)\n")
                lines = open(os.path.join(folder, "output.txt"), errors="replace").read().splitlines()
                print("\n".join(lines[-30:]))
        wm.terminate()
        wm.wait()
        if options.keep or status != 0:
            print("run folder kept: " + folder)
        else:
            shutil.rmtree(folder, ignore_errors=True)
    print("soak: %s" % ("passed" if status == 0 else "FAILED"))
    return status


if __name__ == "__main__":
    sys.exit(main())
