// Tessel beside two peers, all started and measured the same way on one X display: the
// smallest program that draws through SDL's own renderer on OpenGL (SdlRendererPeer.cpp: the
// floor of a start on this library, driver and display) and a pixel editor people would use
// instead (mtPaint):
//   start-up: process start to the main window's first drawn frame (and to Tessel's splash),
//             median of 7 starts taken in turn, interleaved;
//   idle:     CPU per thread while nothing changes, for the editor, for a bare engine application
//             and for the peers;
//   memory:   resident and proportional anonymous memory after start and after 1000 strokes.
// Every figure is printed with the ratio Tessel / peer measured in the same run.
// Run from the staged folder: cd build/bin && ../../scripts/with-display.sh ../bench/desktop_peers
// Options: --starts N (default 7), --idle-seconds S (default 10), --no-strokes, --tessel PATH
// (another build of the editor; given more than once, each build is measured in the same run,
// for a before-and-after comparison). Each Tessel is started in its own folder, so that it uses
// the engine folder beside it.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr unsigned long RootColour = 0x123456; // what no program here draws

// One program to measure. The label also keys the result maps in main, and an empty mainTitle
// matches whatever window the program maps first.
struct Program {
    std::string label;
    std::vector<std::string> argv;
    std::string mainTitle; // part of the main window's title
    std::string folder;    // where it starts (empty: here)
};

// Xlib's default handler ends the process on a protocol error. A window can vanish between its map
// event and a query about it, so errors are swallowed and the queries report failure through their
// results.
int IgnoreXErrors(Display*, XErrorEvent*) { return 0; }

// Forks and replaces the child with the program, its output discarded so that it does not mix with
// the figures. If the exec fails, the child ends and the parent notices only because no window
// appears before the time limit.
pid_t Launch(const Program& program) {
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        if (!program.folder.empty() && chdir(program.folder.c_str()) != 0) {
            // _exit leaves out the exit handlers and the flushing of stdio buffers that the child
            // copied from the parent.
            _exit(126);
        }
        std::vector<char*> args;
        for (const std::string& a : program.argv) {
            args.push_back(const_cast<char*>(a.c_str()));
        }
        args.push_back(nullptr);
        // execvp searches PATH only for a name without a slash: "mtpaint" is looked up there,
        // while "./tessel" is taken from the folder changed to above.
        execvp(args[0], args.data());
        _exit(127);
    }
    return pid;
}

// Waiting after the kill reaps the child, so the next program starts only once this one has ended.
void Stop(pid_t pid) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

// Reads the process id a window declares for itself; empty when the property is missing or has
// another type. The atom is interned once, which spares a round trip to the server on later calls.
std::optional<pid_t> WindowPid(Display* d, Window w) {
    static const Atom pidAtom = XInternAtom(d, "_NET_WM_PID", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::optional<pid_t> pid;
    if (XGetWindowProperty(d, w, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data) ==
            Success &&
        data != nullptr && count == 1) {
        // Xlib hands out 32-bit property items as an array of longs, 8 bytes each on 64-bit Linux,
        // so the value is read as an unsigned long and then narrowed.
        pid = static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data));
    }
    if (data != nullptr) {
        XFree(data);
    }
    return pid;
}

// The title as the window's own bytes (_NET_WM_NAME, else WM_NAME in whatever encoding).
std::string WindowTitle(Display* d, Window w) {
    static const Atom netName = XInternAtom(d, "_NET_WM_NAME", False);
    for (Atom property : {netName, static_cast<Atom>(XA_WM_NAME)}) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        // The length is given in 32-bit units, so 256 asks for up to 1024 bytes of title.
        if (XGetWindowProperty(d, w, property, 0, 256, False, AnyPropertyType, &type, &format, &count, &after, &data) ==
                Success &&
            data != nullptr) {
            std::string title(reinterpret_cast<char*>(data), count);
            XFree(data);
            // An empty _NET_WM_NAME is passed over, so that WM_NAME still gets its turn.
            if (!title.empty()) {
                return title;
            }
        }
    }
    return {};
}

// Fetches the single pixel in the middle of the window, (400, 300) for one of 800 x 600. A window
// that is gone, not viewable or under 2 pixels in a direction gives nothing; asking for the image
// of an unviewable window would be an X error.
std::optional<unsigned long> CentrePixel(Display* d, Window w) {
    XWindowAttributes a{};
    if (!XGetWindowAttributes(d, w, &a) || a.map_state != IsViewable || a.width < 2 || a.height < 2) {
        return std::nullopt;
    }
    XImage* image = XGetImage(d, w, a.width / 2, a.height / 2, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr) {
        return std::nullopt;
    }
    // Drops the bits above the 24 colour bits, which may hold alpha or padding, so that the value
    // can be compared with RootColour.
    const unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
    XDestroyImage(image);
    return pixel;
}

// Times are milliseconds since the launch, and -1 means not seen. main can be set while mainMs is
// still -1: the window was found but nothing drawn was seen in it.
struct Start {
    double splashMs = -1;
    double mainMs = -1;
    Window main = 0;
};

// Watches the windows the program maps until its main window shows something drawn.
Start WaitForFirstFrame(Display* d, pid_t pid, const std::string& title, Clock::time_point began,
                        std::chrono::seconds limit) {
    Start start;
    std::vector<Window> mine;
    const auto ms = [&] { return std::chrono::duration<double, std::milli>(Clock::now() - began).count(); };
    while (Clock::now() - began < limit) {
        // Takes only the events already waiting, since a blocking read would hold up the pixel
        // checks and the time limit below.
        while (XPending(d) > 0) {
            XEvent event;
            XNextEvent(d, &event);
            if (event.type == MapNotify) {
                const Window w = event.xmap.window;
                if (std::getenv("PEERS_DEBUG")) {
                    std::fprintf(stderr, "map %lx pid %d title '%s'\n", w, WindowPid(d, w).value_or(-1),
                                 WindowTitle(d, w).c_str());
                }
                // Map events arrive for other programs' windows too; only those that declare the
                // launched process id are kept.
                if (WindowPid(d, w) == pid) {
                    mine.push_back(w);
                    // The first window without the main title counts as the splash, timed at its
                    // mapping and not at its drawing. An empty title is found in every string, so
                    // the bare engine application never gets a splash time.
                    if (WindowTitle(d, w).find(title) == std::string::npos && start.splashMs < 0) {
                        start.splashMs = ms();
                    }
                }
            }
        }
        // Titles are read again each round until one matches, because a program may set its title
        // after mapping the window. If several match in one round, the one mapped last is taken.
        if (start.main == 0) {
            for (Window w : mine) {
                if (WindowTitle(d, w).find(title) != std::string::npos) {
                    start.main = w;
                }
            }
        }
        if (start.main != 0) {
            const auto pixel = CentrePixel(d, start.main);
            // A centre still in the root colour or black counts as not drawn yet, so a program
            // timed here has to draw something else in the middle of its window.
            if (pixel && *pixel != RootColour && *pixel != 0) {
                start.mainMs = ms();
                return start;
            }
        }
        // The pause keeps the watcher from occupying a core during the start it measures, at the
        // price of about half a millisecond of resolution.
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return start;
}

// Takes a copy, so sorting leaves the caller's runs in the order they were made. An even count
// gives the mean of the middle two: 10, 20, 30, 40 gives 25. No runs give -1.
double Median(std::vector<double> v) {
    if (v.empty()) {
        return -1;
    }
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// CPU time of every thread of a process, nanoseconds by thread id, with the thread's name.
std::map<int, std::pair<std::string, double>> ThreadTimes(pid_t pid) {
    std::map<int, std::pair<std::string, double>> times;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* dir = opendir(tasks.c_str());
    if (dir == nullptr) {
        return times;
    }
    while (dirent* entry = readdir(dir)) {
        if (entry->d_name[0] == '.') {
            continue;
        }
        const std::string base = tasks + "/" + entry->d_name;
        // The first number in schedstat is the time the thread has spent on the CPU, in
        // nanoseconds.
        std::ifstream stat(base + "/schedstat");
        std::ifstream comm(base + "/comm");
        double ns = 0;
        std::string name;
        // A thread that ended since the folder was listed cannot be read and is left out.
        if (stat >> ns && std::getline(comm, name)) {
            times[std::atoi(entry->d_name)] = {name, ns};
        }
    }
    closedir(dir);
    return times;
}

// The total is summed over the threads, so it can pass 100 when several are busy at once.
struct Idle {
    double total = 0; // percent of one core
    std::vector<std::pair<std::string, double>> threads;
};

// Takes the threads' CPU times before and after a sleep and divides the difference by the wall
// time that really passed, not by the seconds asked for.
Idle MeasureIdle(pid_t pid, double seconds) {
    const auto before = ThreadTimes(pid);
    const auto wall0 = Clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    const auto after = ThreadTimes(pid);
    const double wall = std::chrono::duration<double>(Clock::now() - wall0).count();
    Idle idle;
    std::map<std::string, double> byName;
    for (const auto& [tid, entry] : after) {
        const auto old = before.find(tid);
        // A thread born during the interval counts from zero. One that ended during it is missing
        // from the second reading, and its time is not counted.
        const double used = entry.second - (old != before.end() ? old->second.second : 0.0);
        // For example, 50,000,000 ns used over 10 s of wall time is 0.5 percent.
        const double percent = 100.0 * used / 1e9 / wall;
        idle.total += percent;
        // Threads of the same name are added together. The first thread is marked, because on
        // Linux new threads inherit their creator's name and would otherwise merge with it.
        byName[entry.first + (tid == pid ? " (first thread)" : "")] += percent;
    }
    for (const auto& [name, percent] : byName) {
        idle.threads.emplace_back(name, percent);
    }
    std::sort(idle.threads.begin(), idle.threads.end(), [](auto& a, auto& b) { return a.second > b.second; });
    return idle;
}

// A value of -1 means it was not read. The proportional figures divide each shared page among the
// processes that map it, while the resident one counts it in full.
struct Memory {
    double rssMiB = -1;
    double pssAnonMiB = -1;
    double pssFileMiB = -1;
};

// Picks three totals out of the kernel's summary of the process's mappings, whose lines read like
// "Rss: 51200 kB", here 50 MiB. The header line has no number in second place and is skipped. If
// the file cannot be read, all three stay -1.
Memory ReadMemory(pid_t pid) {
    std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
    Memory m;
    std::string key;
    double kib = 0;
    std::string unit;
    std::string line;
    while (std::getline(rollup, line)) {
        std::istringstream in(line);
        if (!(in >> key >> kib)) {
            continue;
        }
        if (key == "Rss:") {
            m.rssMiB = kib / 1024;
        } else if (key == "Pss_Anon:") {
            m.pssAnonMiB = kib / 1024;
        } else if (key == "Pss_File:") {
            m.pssFileMiB = kib / 1024;
        }
    }
    return m;
}

// Short strokes with the left button across the middle of the window.
void Strokes(Display* d, Window w, int count) {
    XWindowAttributes a{};
    XGetWindowAttributes(d, w, &a);
    int x0 = 0, y0 = 0;
    Window child = 0;
    // Faked pointer motion takes root window coordinates, so the window's centre is translated
    // once; the window must not move during the strokes.
    XTranslateCoordinates(d, w, DefaultRootWindow(d), a.width / 2, a.height / 2, &x0, &y0, &child);
    for (int k = 0; k < count; ++k) {
        // Starting points walk a 40 by 40 grid row by row: stroke 0 starts at (-20, -20) from the
        // centre, stroke 41 at (-19, -19). 1000 strokes use 25 rows without repeating a start.
        const int x = x0 - 20 + k % 40;
        const int y = y0 - 20 + (k / 40) % 40;
        // Moves before pressing, so the stroke begins at its own start and is not joined to the
        // end of the last one.
        XTestFakeMotionEvent(d, -1, x, y, CurrentTime);
        XTestFakeButtonEvent(d, 1, True, CurrentTime);
        for (int step = 1; step <= 4; ++step) {
            // Four steps of 3 right and 1 down end the stroke 12 right and 4 below its start.
            XTestFakeMotionEvent(d, -1, x + step * 3, y + step, CurrentTime);
        }
        XTestFakeButtonEvent(d, 1, False, CurrentTime);
        // Waits until the server has handled the stroke's requests; the pause after it gives the
        // program time to take the input as separate strokes.
        XSync(d, False);
        std::this_thread::sleep_for(std::chrono::milliseconds(4));
    }
    // Time to work off input still queued, before the caller reads the memory.
    std::this_thread::sleep_for(std::chrono::seconds(1));
}

// A ratio below 1 means Tessel needed less than the peer: 150 against 300 prints 0.50. A peer at
// zero gets no ratio, which avoids the division.
void PrintRatio(const char* what, double ours, double peer, const char* unit) {
    std::printf("%-44s %10.2f %s   peer %10.2f %s   ", what, ours, unit, peer, unit);
    if (peer > 0) {
        std::printf("ratio %.2f\n", ours / peer);
    } else {
        std::printf("ratio n/a (the peer used none)\n");
    }
}

void PrintIdle(const std::string& label, const Idle& idle) {
    std::printf("  %s: %.2f %% of a core\n", label.c_str(), idle.total);
    for (const auto& [name, percent] : idle.threads) {
        // Shares that would print as 0.00 are left out here but are still part of the total above.
        if (percent >= 0.005) {
            std::printf("      %-28s %6.2f %%\n", name.c_str(), percent);
        }
    }
}

void PrintRuns(const std::string& label, const std::vector<double>& runs) {
    std::printf("  %-34s", (label + " runs:").c_str());
    for (double v : runs) {
        std::printf(" %.0f", v);
    }
    std::printf("\n");
}

// A Tessel build: started in its own folder, labelled by it when several are measured.
Program TesselAt(const std::string& path, bool several) {
    // Splits "old/bin/tessel" into the folder "old/bin" and the command "./tessel". A bare
    // "tessel" has no folder and is started from the current one.
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash);
    const std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string label = "Tessel";
    // The path in the label keeps the builds apart in the result maps, which are keyed by label.
    if (several) {
        label += " (" + path + ")";
    }
    return Program{label, {"./" + file}, "Tessel", folder};
}

} // namespace

// Works in two rounds: repeated starts for the timings, then one longer run of each program for
// idle CPU and memory. Without a display, or when a program shows no frame or window in time, it
// ends with 1.
int main(int argc, char** argv) {
    int starts = 7;
    double idleSeconds = 10;
    bool strokes = true;
    std::vector<std::string> tesselPaths;
    for (int k = 1; k < argc; ++k) {
        const std::string a = argv[k];
        // An option that takes a value counts only when another argument follows it; arguments
        // that match nothing are ignored.
        if (a == "--starts" && k + 1 < argc) {
            starts = std::atoi(argv[++k]);
        } else if (a == "--idle-seconds" && k + 1 < argc) {
            idleSeconds = std::atof(argv[++k]);
        } else if (a == "--no-strokes") {
            strokes = false;
        } else if (a == "--tessel" && k + 1 < argc) {
            tesselPaths.push_back(argv[++k]);
        }
    }
    if (tesselPaths.empty()) {
        tesselPaths.push_back("./tessel");
    }
    Display* d = XOpenDisplay(nullptr);
    if (d == nullptr) {
        std::fprintf(stderr, "no X display\n");
        return 1;
    }
    XSetErrorHandler(IgnoreXErrors);
    const Window root = DefaultRootWindow(d);
    // Gives the bare root a known colour, which CentrePixel's caller takes as "nothing drawn here
    // yet". Clearing the window makes the new background visible.
    XSetWindowBackground(d, root, RootColour);
    XClearWindow(d, root);
    // Selected before the first launch: the map events of top-level windows reach this client only
    // through this mask on the root.
    XSelectInput(d, root, SubstructureNotifyMask);
    XSync(d, False);

    std::vector<Program> tessels;
    for (const std::string& path : tesselPaths) {
        tessels.push_back(TesselAt(path, tesselPaths.size() > 1));
    }
    const Program sdlPeer{"SDL peer", {SDL_RENDERER_PEER}, "SDL renderer peer", ""};
    const Program editorPeer{"mtPaint", {"mtpaint"}, "mtPaint", ""};
    const Program engine{"bare engine application", {BARE_ENGINE_APP}, "", ""};
    // Holds pointers into tessels, so that vector must be complete by now; adding to it later
    // could move its elements.
    std::vector<const Program*> started;
    for (const Program& t : tessels) {
        started.push_back(&t);
    }
    started.push_back(&sdlPeer);
    started.push_back(&editorPeer);

    // Start-up, in turn, so that a changing load falls on every program alike.
    std::map<std::string, std::vector<double>> mainMs;
    std::map<std::string, std::vector<double>> splashMs;
    for (int k = 0; k < starts; ++k) {
        for (const Program* p : started) {
            XSync(d, True); // events of earlier windows are not this start's
            // Read before the fork, so that loading the program counts as part of its start.
            const auto began = Clock::now();
            const pid_t pid = Launch(*p);
            const Start s = WaitForFirstFrame(d, pid, p->mainTitle, began, std::chrono::seconds(60));
            Stop(pid);
            // One failed start ends the whole run, so the main window medians printed below rest
            // on the full number of starts.
            if (s.mainMs < 0) {
                std::fprintf(stderr, "%s showed no frame within 60 s\n", p->label.c_str());
                return 1;
            }
            mainMs[p->label].push_back(s.mainMs);
            if (s.splashMs >= 0) {
                splashMs[p->label].push_back(s.splashMs);
            }
        }
    }
    const double sdlStart = Median(mainMs[sdlPeer.label]);
    const double editorStart = Median(mainMs[editorPeer.label]);
    std::printf("start-up to the main window's first frame, median of %d, taken in turn (ms):\n", starts);
    for (const Program& t : tessels) {
        const double ours = Median(mainMs[t.label]);
        PrintRatio(("  " + t.label + " / SDL peer").c_str(), ours, sdlStart, "ms");
        PrintRatio(("  " + t.label + " / mtPaint").c_str(), ours, editorStart, "ms");
    }
    std::printf("first pixels of Tessel's splash, against mtPaint's main window (ms):\n");
    for (const Program& t : tessels) {
        PrintRatio(("  " + t.label + " splash").c_str(), Median(splashMs[t.label]), editorStart, "ms");
    }
    for (const Program* p : started) {
        PrintRuns(p->label, mainMs[p->label]);
    }

    // Idle and memory: each program alone on the display.
    struct Measured {
        Idle idle;
        Memory started;
        // Stays at -1 for programs that are given no strokes.
        Memory stroked;
    };
    std::map<std::string, Measured> results;
    std::vector<const Program*> measured = started;
    // The bare engine application joins only for this round; it is not among the timed starts.
    measured.push_back(&engine);
    for (const Program* p : measured) {
        XSync(d, True);
        const auto began = Clock::now();
        const pid_t pid = Launch(*p);
        const Start s = WaitForFirstFrame(d, pid, p->mainTitle, began, std::chrono::seconds(60));
        // Only the window is needed here, since the start was timed above. One whose centre never
        // counted as drawn is still measured, after the full 60 s wait.
        if (s.main == 0) {
            std::fprintf(stderr, "%s showed no window\n", p->label.c_str());
            Stop(pid);
            return 1;
        }
        std::this_thread::sleep_for(std::chrono::seconds(2)); // start-up work settles
        // References into a std::map stay valid while other programs' entries are added.
        Measured& m = results[p->label];
        // Memory is read first, so that the figure after start holds nothing from the idle time or
        // the strokes.
        m.started = ReadMemory(pid);
        m.idle = MeasureIdle(pid, idleSeconds);
        // Only the editors are drawn on; strokes would mean nothing to the other two programs.
        if (strokes && p != &engine && p != &sdlPeer) {
            Strokes(d, s.main, 1000);
            m.stroked = ReadMemory(pid);
        }
        Stop(pid);
    }
    const Measured& sdl = results[sdlPeer.label];
    const Measured& editor = results[editorPeer.label];
    std::printf("\nCPU while idle over %.0f s (percent of one core):\n", idleSeconds);
    for (const Program& t : tessels) {
        PrintRatio(("  " + t.label + " / mtPaint").c_str(), results[t.label].idle.total, editor.idle.total, "%");
    }
    for (const Program* p : measured) {
        PrintIdle(p->label, results[p->label].idle);
    }
    std::printf("\nmemory after start (MiB):\n");
    for (const Program& t : tessels) {
        const Measured& m = results[t.label];
        PrintRatio(("  " + t.label + " resident / mtPaint").c_str(), m.started.rssMiB, editor.started.rssMiB, "MiB");
        PrintRatio(("  " + t.label + " Pss_Anon / SDL peer").c_str(), m.started.pssAnonMiB, sdl.started.pssAnonMiB,
                   "MiB");
        // The signed difference stands beside the ratio: 60 MiB against 45 gives a ratio of 1.33
        // and +15.00 MiB.
        std::printf("  %-44s %+10.2f MiB\n", (t.label + " Pss_Anon - SDL peer's").c_str(),
                    m.started.pssAnonMiB - sdl.started.pssAnonMiB);
        PrintRatio(("  " + t.label + " Pss_Anon / mtPaint").c_str(), m.started.pssAnonMiB, editor.started.pssAnonMiB,
                   "MiB");
    }
    for (const Program* p : measured) {
        const Memory& m = results[p->label].started;
        std::printf("  %-34s resident %.1f, Pss_Anon %.1f, Pss_File %.1f MiB\n", p->label.c_str(), m.rssMiB,
                    m.pssAnonMiB, m.pssFileMiB);
    }
    // Without strokes the figures read here would still be their initial -1.
    if (strokes) {
        std::printf("memory after 1000 strokes (MiB):\n");
        for (const Program& t : tessels) {
            const Measured& m = results[t.label];
            PrintRatio(("  " + t.label + " resident").c_str(), m.stroked.rssMiB, editor.stroked.rssMiB, "MiB");
            PrintRatio(("  " + t.label + " Pss_Anon").c_str(), m.stroked.pssAnonMiB, editor.stroked.pssAnonMiB,
                       "MiB");
        }
    }
    XCloseDisplay(d);
    return 0;
}
