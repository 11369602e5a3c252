/*
 * Starts a copy of the program in a folder of its own, drives it from outside with shell commands
 * (xdotool, xprop, xwininfo) and turns window captures into pixels a test can compare. The
 * constructor forks the program, finds its window by title and process id, and waits until the
 * canvas stands where it should. Input steps then go out through Shell and mostly end in sync(),
 * which sets a rising mark on the window and waits for the program to acknowledge it. While a
 * dialog is open the frame waits inside it, so the dialog methods look for windows instead and
 * sync once the dialog has gone. Pixel positions depend on the geometry last read, and
 * waitForExit(0) == -1000 is the test for a program still running.
 */
#include "TesselSession.hpp"

#include "support/DialogScript.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

namespace tessel_e2e {

namespace {

// Joined to commands as it stands, so the shell splits it into interpreter and script;
// TESSEL_E2E_DIR has to be a string literal for the pieces to join.
const char* const kTool = "/usr/bin/python3 " TESSEL_E2E_DIR "/canvas_tool.py";
// Window names are compared whole, so these titles must equal the dialogs' own byte for byte.
// typePathInto also compares its title with this one to choose the key it sends first.
const char* const kSaveTitle = "名前をつけて保存";
const char* const kColourTitle = "色の設定";
// How long a step may take on a busy machine before the test gives up on it.
constexpr auto kDeadline = std::chrono::seconds(60);
// Start-up to the first frame on the screen: a loaded machine with the software rasteriser
// has been seen to need most of a minute.
constexpr auto kStartDeadline = std::chrono::seconds(180);

void SleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Makes one shell word of any text: a single quote inside closes the quoted part, adds an escaped
// quote and opens it again, so it's becomes 'it'\''s'. Spaces, dollar signs and Japanese file
// names pass through unchanged.
std::string Quote(const std::string& s) {
    std::string out = "'";
    for (char c : s) {
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return out + "'";
}

// Reads raw pixels, four bytes each with no header, so the size is the one check there is: 120x120
// must give 57600 bytes. A file that is absent, cut short or of another size gives a picture
// without bytes, which callers take as failure.
Picture ReadRaw(const fs::path& file, int width, int height) {
    Picture picture;
    std::ifstream in(file, std::ios::binary);
    picture.rgba.assign(std::istreambuf_iterator<char>(in), {});
    if (picture.rgba.size() != static_cast<std::size_t>(width) * height * 4) {
        picture.rgba.clear();
        return picture;
    }
    picture.width = width;
    picture.height = height;
    return picture;
}

// Gives a name and creates nothing. The process id keeps test programs running side by side apart,
// and the counter keeps the names within one of them apart.
fs::path TempPath(const std::string& stem) {
    static int counter = 0;
    return fs::temp_directory_path() /
        ("tessel-e2e-" + std::to_string(getpid()) + "-" + std::to_string(++counter) + stem);
}

// Tessel's own window: "Tessel", "*Tessel", "name - Tessel" or "*name - Tessel".
bool IsTesselTitle(const std::string& name) {
    // The size test refuses a bare " - Tessel" with no name before it; "a - Tessel" passes, and so
    // does "*a - Tessel", since the end alone is compared.
    const std::string suffix = " - Tessel";
    return name == "Tessel" || name == "*Tessel" ||
        (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0);
}

// xdotool's own search misses some windows: the names of the whole tree are compared one by one
// (a window manager puts the program's windows inside frames of its own). `title` empty: a
// window of Tessel's own (see IsTesselTitle) that is not a message box. `except`: a window id
// passed over. `pid`: only a window of that process (_NET_WM_PID), so that a session finds its
// own window beside those of other running copies.
std::string FindWindowNamed(const std::string& title, const std::string& except = "", int pid = 0) {
    // Returns the first match in the tree's order, or an empty string. Each named window costs an
    // xdotool call, so the cheap text tests on the line come first.
    std::istringstream lines(Shell("xwininfo -root -tree 2>/dev/null"));
    std::string line;
    while (std::getline(lines, line)) {
        const auto start = line.find("0x");
        if (start == std::string::npos || line.find("(has no name)") != std::string::npos ||
            line.find("Root window") != std::string::npos || line.find("Parent window") != std::string::npos) {
            continue;
        }
        const std::string id = line.substr(start, line.find(' ', start) - start);
        std::string name = Shell("xdotool getwindowname " + id + " 2>/dev/null");
        while (!name.empty() && name.back() == '\n') {
            name.pop_back();
        }
        const bool matches = title.empty() ? IsTesselTitle(name) : name == title;
        // A window that exists but is not mapped yet, or is already hidden, does not count; a
        // dialog is thus found when it can take input and gone once it has left the screen.
        if (!matches || id == except ||
            Shell("xwininfo -id " + id + " 2>/dev/null").find("IsViewable") == std::string::npos) {
            continue;
        }
        // The whole line xprop prints is compared, newline included, so pid 12 does not match 123,
        // and a window without the property matches no pid.
        if (pid != 0 &&
            Shell("xprop -id " + id + " _NET_WM_PID 2>/dev/null") !=
                "_NET_WM_PID(CARDINAL) = " + std::to_string(pid) + "\n") {
            continue;
        }
        // Message boxes (GTK dialogs) say so in their window type.
        if (title.empty() && Shell("xprop -id " + id + " _NET_WM_WINDOW_TYPE 2>/dev/null").find("DIALOG") != std::string::npos) {
            continue;
        }
        return id;
    }
    return {};
}

} // namespace

// gtest finds this function by its name and prints the size in a failed comparison instead of the
// picture's bytes.
void PrintTo(const Picture& picture, std::ostream* out) {
    *out << picture.width << "x" << picture.height << " picture";
}

// Packs a pixel as 0xRRGGBBAA: bytes 80 80 80 FF (hex) give 0x808080FF. Nothing checks the range,
// so x and y must lie inside a picture that has its bytes.
std::uint32_t Picture::at(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
    return (std::uint32_t{rgba[i]} << 24) | (std::uint32_t{rgba[i + 1]} << 16) | (std::uint32_t{rgba[i + 2]} << 8) |
        rgba[i + 3];
}

// Compares byte by byte, alpha included. Pictures of unequal size give pixels == -1, so a test for
// zero differing pixels fails on them too.
Difference Compare(const Picture& a, const Picture& b) {
    Difference d;
    if (a.width != b.width || a.height != b.height || a.rgba.size() != b.rgba.size()) {
        d.pixels = -1;
        return d;
    }
    long total = 0;
    for (std::size_t p = 0; p < a.rgba.size(); p += 4) {
        bool differs = false;
        for (int c = 0; c < 4; ++c) {
            const int diff = std::abs(int{a.rgba[p + c]} - int{b.rgba[p + c]});
            total += diff;
            d.largest = std::max(d.largest, diff);
            differs = differs || diff != 0;
        }
        d.pixels += differs ? 1 : 0;
    }
    // The mean is taken over bytes, not pixels: in a 10x10 picture, one channel of one pixel off
    // by 4 gives 4 / 400 = 0.01. The empty case is set apart to avoid dividing by zero.
    d.meanAbsolute = a.rgba.empty() ? 0.0 : static_cast<double>(total) / a.rgba.size();
    return d;
}

// Text for a failure message: up to eight differing pixels in row order, then the count over the
// whole picture. Sizes are compared first because at() reads both pictures at the same positions.
std::string DescribeDifference(const Picture& actual, const Picture& expected) {
    std::ostringstream out;
    if (actual.width != expected.width || actual.height != expected.height || actual.empty()) {
        out << "size " << actual.width << "x" << actual.height << " (" << actual.rgba.size() << " bytes), expected "
            << expected.width << "x" << expected.height;
        return out.str();
    }
    // Both loops test the count, so that the eighth pixel found ends the search and not just its
    // row.
    int shown = 0;
    for (int y = 0; y < actual.height && shown < 8; ++y) {
        for (int x = 0; x < actual.width && shown < 8; ++x) {
            if (actual.at(x, y) != expected.at(x, y)) {
                char line[96];
                std::snprintf(line, sizeof line, " (%d,%d) %08X not %08X", x, y, actual.at(x, y), expected.at(x, y));
                out << line;
                ++shown;
            }
        }
    }
    out << " ... " << Compare(actual, expected).pixels << " pixels differ";
    return out.str();
}

// Builds one drawing step for canvas_tool.py, with the colour split into decimal channels:
// 0xFF8000 at thickness 1 from (10,20) to (100,30) gives "line:10,20,100,30,1,255,128,0". Alpha is
// added as a ninth number when it is not 255.
std::string LineOp(int x0, int y0, int x1, int y1, int thickness, std::uint32_t rgb, int alpha) {
    std::ostringstream op;
    op << "line:" << x0 << ',' << y0 << ',' << x1 << ',' << y1 << ',' << thickness << ',' << ((rgb >> 16) & 0xFF) << ','
       << ((rgb >> 8) & 0xFF) << ',' << (rgb & 0xFF);
    if (alpha != 255) {
        op << ',' << alpha;
    }
    return op.str();
}

double FitZoom(int pictureWidth, int pictureHeight, int clientWidth, int clientHeight) {
    constexpr int kStatusStrip = 20;
    double zoom = 20.0;
    while (zoom > 0.5 && (pictureWidth * zoom > clientWidth || pictureHeight * zoom > clientHeight - 2 * kStatusStrip)) {
        zoom -= 0.5;
    }
    return zoom;
}

// The output path and each step are quoted one by one, so a step reaches the tool as a single
// argument whatever it holds.
std::string ToolCommand(const std::string& verb, const fs::path& out, const std::vector<std::string>& ops) {
    std::string command = std::string(kTool) + " " + verb + " " + Quote(out.string());
    for (const std::string& op : ops) {
        command += " " + Quote(op);
    }
    return command;
}

// Has the Python tool draw the steps into a temporary file and reads that back. When the tool
// fails there is no file of the right size, and the picture comes back without bytes rather than
// with wrong ones.
Picture ExpectedCanvas(const std::vector<std::string>& ops, int width, int height) {
    const fs::path out = TempPath(".rgba");
    Shell(ToolCommand("draw", out, ops));
    Picture picture = ReadRaw(out, width, height);
    fs::remove(out);
    return picture;
}

void MakePicture(const fs::path& file, const std::vector<std::string>& ops) { Shell(ToolCommand("make", file, ops)); }

// The size asked for is also the size checked, so a file that cannot be decoded, perhaps because
// it is still being written, gives an empty picture. That lets a caller poll with Decode until the
// picture it expects appears.
Picture Decode(const fs::path& file, int width, int height) {
    const fs::path out = TempPath(".rgba");
    Shell(std::string(kTool) + " decode " + Quote(file.string()) + " " + out.string() + " " + std::to_string(width) +
          " " + std::to_string(height));
    Picture picture = ReadRaw(out, width, height);
    fs::remove(out);
    return picture;
}

// Runs a command through the shell and returns its standard output; error output is not included
// unless the command redirects it. The status is the exit code, or -1 when the command could not
// be started or did not exit normally.
std::string Shell(const std::string& command, int* status) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        if (status != nullptr) {
            *status = -1;
        }
        return output;
    }
    std::array<char, 4096> buffer{};
    std::size_t n = 0;
    // Reads to the end before pclose, since a command with more output than the pipe holds would
    // otherwise block. Appending by length keeps zero bytes.
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
        output.append(buffer.data(), n);
    }
    const int result = pclose(pipe);
    if (status != nullptr) {
        *status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
    }
    return output;
}

// Leaves the session ready or with the reason in m_notReady; it does not throw when the program
// fails to come up, so a test has to check ready() first.
TesselSession::TesselSession(SessionOptions options)
    : m_canvasWidth(options.canvasWidth), m_canvasHeight(options.canvasHeight) {
    m_folder = TempPath("");
    fs::create_directories(m_folder);
    // The user's folders are the session's own (beside its folder, so that what the program
    // writes there, GTK's settings for one, is not counted as written beside the picture), and
    // no run sees another's recovery copy.
    m_userFolder = TempPath("-user");
    // A test that gives two sessions the same stateHome lets the second find the recovery copy the
    // first left there.
    m_stateHome = options.stateHome.empty() ? m_userFolder / "state" : options.stateHome;
    const fs::path configHome = options.configHome.empty() ? m_userFolder / "config" : options.configHome;
    const fs::path program = options.program.empty() ? fs::path("./tessel") : options.program;
    // The program and its engine folder are copied into the session's folder, where the child
    // starts "./tessel" after its chdir. With a program named in the options nothing is copied.
    if (options.program.empty()) {
        const fs::path bin = fs::path(TESSEL_PROGRAM).parent_path();
        fs::copy_file(TESSEL_PROGRAM, m_folder / "tessel");
        fs::copy(bin / "engine", m_folder / "engine", fs::copy_options::recursive);
    }

    m_pid = fork();
    if (m_pid == 0) {
        // The child leaves through _exit, so the test program's own exit handlers and buffered
        // output do not run twice. 126 (no folder) and 127 (program not started) reach the test
        // through waitForExit.
        if (chdir(m_folder.c_str()) != 0) {
            _exit(126);
        }
        // Opened after the chdir, so the file lands in the session's folder, where output() reads
        // it.
        const int out = open("output.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, 1);
        dup2(out, 2);
        setenv("ORB_TEST_SYNC", "1", 1); // acknowledges each input step (see sync())
        const rlimit noCore{0, 0}; // signals that dump core end it without one
        setrlimit(RLIMIT_CORE, &noCore);
        setenv("XDG_STATE_HOME", m_stateHome.c_str(), 1);
        setenv("XDG_CONFIG_HOME", configHome.c_str(), 1);
        // Set last, so that a test can override the variables above.
        for (const auto& [name, value] : options.environment) {
            setenv(name.c_str(), value.c_str(), 1);
        }
        std::vector<char*> argv{const_cast<char*>("tessel")};
        for (std::string& argument : options.arguments) {
            argv.push_back(argument.data());
        }
        // execv reads the arguments up to a null pointer. The others point into the strings of
        // options, which live until the program is replaced.
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }

    const auto deadline = std::chrono::steady_clock::now() + kStartDeadline;
    // Ends early when the program has exited, so a crash at start-up does not cost the full 180
    // seconds. The same deadline is passed on to waitForCanvas, making it the limit for both
    // waits.
    while (m_window.empty() && waitForExit(0) == -1000 && std::chrono::steady_clock::now() < deadline) {
        SleepMs(100);
        m_window = FindWindowNamed("", "", m_pid);
    }
    if (m_window.empty()) {
        m_notReady = "no window named Tessel";
        return;
    }
    // A question that is open at the start holds up the frame, so no mark is sent and no canvas
    // looked for. The geometry is still read, because pointer positions need it.
    if (options.questionAtStart) {
        readGeometry();
        m_ready = true;
        return;
    }
    if (!options.toolPanel) {
        focus();
        tap("Tab");
        // An argument that is not empty and does not begin with '-' counts as a picture to open:
        // "a.png" does, "--x" does not.
        const bool opensPicture = std::any_of(options.arguments.begin(), options.arguments.end(),
                                              [](const std::string& a) { return !a.empty() && a.front() != '-'; });
        if (opensPicture) {
            ctrlTap("0");
        }
    }
    // The result is kept in m_ready, with the reason for a failure in m_notReady.
    waitForCanvas(deadline);
    focus();
}

bool TesselSession::canvasShown() {
    // The canvas in the middle of a grey window: a grey frame two pixels wide around it, and no
    // grey at its corners (the pictures of the tests have none there).
    const int w = m_canvasWidth + 4;
    // Two pixels are added on each side: a canvas 120 wide is grabbed 124 wide, with the frame in
    // columns 0, 1, 122 and 123 and the canvas from 2 to 121.
    const int h = m_canvasHeight + 4;
    const Picture around = grab(canvasOrigin().x - 2, canvasOrigin().y - 2, w, h);
    if (around.empty()) {
        return false;
    }
    constexpr std::uint32_t kGrey = 0x808080FF;
    for (int x = 0; x < w; ++x) {
        for (int y : {0, 1, h - 2, h - 1}) {
            if (around.at(x, y) != kGrey) {
                return false;
            }
        }
    }
    for (int y = 0; y < h; ++y) {
        for (int x : {0, 1, w - 2, w - 1}) {
            if (around.at(x, y) != kGrey) {
                return false;
            }
        }
    }
    // A canvas of the wrong size fails on one test or the other: a larger one covers the grey
    // frame, and a smaller one in the middle leaves grey at these corners.
    return around.at(2, 2) != kGrey && around.at(w - 3, h - 3) != kGrey;
}

// Tries again until the canvas shows, the program ends or the deadline passes. Each round syncs
// first, so the capture follows a finished frame, and reads the geometry again, because the window
// manager may have moved or resized the window.
bool TesselSession::waitForCanvas(std::chrono::steady_clock::time_point deadline) {
    m_ready = false;
    while (!m_ready && waitForExit(0) == -1000 && std::chrono::steady_clock::now() < deadline) {
        if (!sync()) {
            break;
        }
        readGeometry();
        m_ready = canvasShown();
        if (!m_ready) {
            m_notReady = "no " + std::to_string(m_canvasWidth) + "x" + std::to_string(m_canvasHeight) +
                " canvas in the middle of the " + std::to_string(m_width) + "x" + std::to_string(m_height) + " window";
            SleepMs(100);
        }
    }
    return m_ready;
}

void TesselSession::readGeometry() {
    const std::string info = Shell("xwininfo -id " + m_window);
    // Gives 0 for a field that is not in the text. The search minds capitals, so "Width" does not
    // stop at the "Border width" line.
    const auto field = [&info](const std::string& name) {
        const auto at = info.find(name + ":");
        return at == std::string::npos ? 0 : std::atoi(info.c_str() + at + name.size() + 1);
    };
    m_x = field("Absolute upper-left X");
    m_y = field("Absolute upper-left Y");
    m_width = field("Width");
    m_height = field("Height");
}

// A property not set yet prints no " = " and reads as 0, which is below any mark, as marks start
// at 1.
long TesselSession::readCardinal(const std::string& property) const {
    const std::string text = Shell("xprop -id " + m_window + " " + property + " 2>/dev/null");
    const auto eq = text.find(" = ");
    return eq == std::string::npos ? 0 : std::atol(text.c_str() + eq + 3);
}

// The handshake behind sync(): writes a mark greater than any seen so far and waits until the
// given property reaches it. With m_mark 4 and a mark of 7 on the window, the new one is 8, so an
// older acknowledgement cannot be taken for this step's. Running out of time fails the test; a
// program that has ended just gives false.
bool TesselSession::waitForMark(const std::string& property) {
    if (m_window.empty()) {
        return false;
    }
    // Others (the flood helper) may have set marks of their own.
    const long mark = m_mark = std::max(m_mark, readCardinal("_ORB_SYNC_MARK")) + 1;
    Shell("xprop -id " + m_window + " -f _ORB_SYNC_MARK 32c -set _ORB_SYNC_MARK " + std::to_string(mark) +
          " 2>/dev/null");
    const auto deadline = std::chrono::steady_clock::now() + kDeadline;
    while (readCardinal(property) < mark) {
        if (waitForExit(0) != -1000) {
            return false; // the program has ended (its exit status is the test's to judge)
        }
        if (std::chrono::steady_clock::now() > deadline) {
            ADD_FAILURE() << "the program did not acknowledge input step " << mark << " (" << property << ")";
            return false;
        }
        SleepMs(5);
    }
    return true;
}

bool TesselSession::sync() { return waitForMark("_ORB_SYNC_ACK"); }

// Waits for whichever comes first after an input step: the dialog, whose id is returned, or the
// acknowledged frame, which means no dialog opened and gives an empty string. sync() would not do
// here, as an open dialog holds the acknowledgement back until the deadline. The dialog is neither
// focused nor clicked.
std::string TesselSession::dialogOrFrame(const std::string& title) {
    if (m_window.empty()) {
        return {};
    }
    const long mark = m_mark = std::max(m_mark, readCardinal("_ORB_SYNC_MARK")) + 1;
    Shell("xprop -id " + m_window + " -f _ORB_SYNC_MARK 32c -set _ORB_SYNC_MARK " + std::to_string(mark) +
          " 2>/dev/null");
    const auto deadline = std::chrono::steady_clock::now() + kDeadline;
    while (std::chrono::steady_clock::now() < deadline) {
        if (std::string id = FindWindowNamed(title, m_window); !id.empty()) {
            return id;
        }
        if (readCardinal("_ORB_SYNC_ACK") >= mark || waitForExit(0) != -1000) {
            return {};
        }
        SleepMs(20);
    }
    ADD_FAILURE() << "neither a dialog \"" << title << "\" nor the frame of input step " << mark;
    return {};
}

bool TesselSession::closeDialog(const std::string& title) {
    std::string dialog;
    if (!waitForDialog(title, dialog)) {
        return false;
    }
    // xdotool sends the key to the window with the focus, which waitForDialog has just given to
    // the dialog.
    Shell("xdotool key Escape");
    return waitForDialogGone(title);
}

TesselSession::~TesselSession() {
    // The program is stopped and reaped before its folders go, so it cannot write into them while
    // they are being removed. The error code keeps the removal from throwing out of a destructor.
    if (waitForExit(0) == -1000) {
        ::kill(m_pid, SIGKILL);
        waitForExit(10000);
    }
    // Setting this variable, even to nothing, keeps both folders for a look at the captures and
    // output.txt.
    if (std::getenv("TESSEL_E2E_KEEP") == nullptr) {
        std::error_code ignored;
        fs::remove_all(m_folder, ignored);
        fs::remove_all(m_userFolder, ignored);
    }
}

void TesselSession::focus() {
    Shell("xdotool windowfocus --sync " + m_window + " 2>/dev/null");
    sync();
}

// Takes a point inside the window and adds the window's place on the screen: with m_x 200, x 15
// becomes 215. The place is the one readGeometry last found.
void TesselSession::moveTo(ClientPoint p) {
    Shell("xdotool mousemove " + std::to_string(m_x + p.x) + " " + std::to_string(m_y + p.y));
    sync();
}

void TesselSession::click(ClientPoint p) { drag({p}); }

// Each move is acknowledged before the next one is sent, so the program handles the points one by
// one. The button goes down after the first move has been taken, so the stroke starts at that
// point; with a single point this is a click.
void TesselSession::drag(const std::vector<ClientPoint>& points, const std::string& button) {
    for (std::size_t i = 0; i < points.size(); ++i) {
        Shell("xdotool mousemove " + std::to_string(m_x + points[i].x) + " " + std::to_string(m_y + points[i].y));
        sync();
        if (i == 0) {
            Shell("xdotool mousedown " + button);
            sync();
        }
    }
    Shell("xdotool mouseup " + button);
    sync();
}

// Unlike click(), nothing is synced between the presses, which follow each other a millisecond
// apart, so several may fall into one frame.
void TesselSession::quickClick(ClientPoint p, int times) {
    Shell("xdotool mousemove " + std::to_string(m_x + p.x) + " " + std::to_string(m_y + p.y));
    sync();
    Shell("xdotool click --repeat " + std::to_string(times) + " --delay 1 1");
    sync();
}

// The steps go in unquoted so that one string can carry several arguments.
std::string TesselSession::flood(int rate, const std::string& steps, int* status) {
    return Shell(std::string(MOTION_FLOOD_PROGRAM) + " " + m_window + " " + std::to_string(rate) + " " + steps, status);
}

// Press and release are acknowledged separately, so the program sees the key held before it is let
// go. Zero times sends nothing.
void TesselSession::tap(const std::string& key, int times) {
    for (int i = 0; i < times; ++i) {
        Shell("xdotool keydown " + key);
        sync();
        Shell("xdotool keyup " + key);
        sync();
    }
}

void TesselSession::ctrlTap(const std::string& key) {
    Shell("xdotool keydown Control_L keydown " + key);
    sync();
    Shell("xdotool keyup " + key + " keyup Control_L");
    sync();
}

// Expects the picture to be at its fitted zoom and taps one key per half step: from 4.5 that is
// (4.5 - 1) * 2 = 7 times Down, from 0.5 once Up. The geometry is read first because the fit
// depends on the window's present size.
bool TesselSession::zoomBackToOne(int pictureWidth, int pictureHeight) {
    sync();
    readGeometry();
    const double fit = FitZoom(pictureWidth, pictureHeight, m_width, m_height);
    const int steps = static_cast<int>((fit - 1.0) * 2.0);
    tap(steps >= 0 ? "Down" : "Up", steps >= 0 ? steps : -steps);
    expectCanvasSize(pictureWidth, pictureHeight);
    return waitForCanvas(std::chrono::steady_clock::now() + kDeadline);
}

// The id passed in has to be empty, or waitForDialog would skip the search. The keys are released
// even when no dialog came, so that Control does not stay down for the steps that follow.
bool TesselSession::openDialogWith(const std::string& key, const std::string& title, std::string& id) {
    // The frame that handles the keys waits in the dialog, so the dialog's window is the sign
    // that they were taken; they are released once it is there.
    Shell("xdotool keydown Control_L keydown " + key);
    const bool shown = waitForDialog(title, id);
    Shell("xdotool keyup " + key + " keyup Control_L");
    return shown;
}

// The counter gives each capture its own file, and they stay in the session's folder until it is
// removed.
fs::path TesselSession::capture() {
    const fs::path file = m_folder / ("capture-" + std::to_string(++m_captures) + ".png");
    Shell("import -window " + m_window + " " + file.string() + " 2>/dev/null");
    return file;
}

Picture TesselSession::grab(int x, int y, int w, int h) {
    const fs::path shot = capture();
    const fs::path out = m_folder / "grab.rgba";
    Shell(std::string(kTool) + " crop " + shot.string() + " " + std::to_string(x) + " " + std::to_string(y) + " " +
          std::to_string(w) + " " + std::to_string(h) + " " + out.string());
    return ReadRaw(out, w, h);
}

Picture TesselSession::grabCanvas() { return grab(canvasOrigin().x, canvasOrigin().y, m_canvasWidth, m_canvasHeight); }

// The tool prints four numbers per colour, packed here as in Picture::at: "255 128 0 255" becomes
// 0xFF8000FF. Reading stops at the first text that is not a number.
std::vector<std::uint32_t> TesselSession::coloursIn(int x, int y, int w, int h) {
    const fs::path shot = capture();
    std::istringstream lines(Shell(std::string(kTool) + " region " + shot.string() + " " + std::to_string(x) + " " +
                                   std::to_string(y) + " " + std::to_string(w) + " " + std::to_string(h)));
    std::vector<std::uint32_t> colours;
    unsigned r = 0, g = 0, b = 0, a = 0;
    while (lines >> r >> g >> b >> a) {
        colours.push_back((r << 24) | (g << 16) | (b << 8) | a);
    }
    return colours;
}

// Polls until the window is on the screen, then gives it the focus and clicks near its corner, so
// that keys sent next go to it. An id already filled in skips the search.
bool TesselSession::waitForDialog(const std::string& title, std::string& id, int seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (id.empty() && std::chrono::steady_clock::now() < deadline) {
        id = FindWindowNamed(title, m_window);
        if (id.empty()) {
            SleepMs(100);
        }
    }
    if (id.empty()) {
        return false;
    }
    Shell(std::string(kDialogScriptFunctions) + "focus_window " + id + "; xdotool mousemove --window " + id +
          " 2 2 click 1; sync_window " + id);
    return true;
}

// Pass thenSync as false when another box follows or the program is about to end: a frame held up
// in a box would not acknowledge the mark.
bool TesselSession::waitForDialogGone(const std::string& title, bool thenSync) {
    const auto deadline = std::chrono::steady_clock::now() + kDeadline;
    while (std::chrono::steady_clock::now() < deadline) {
        if (FindWindowNamed(title, m_window).empty()) {
            if (thenSync && waitForExit(0) == -1000) {
                focus();
            }
            return true;
        }
        SleepMs(100);
    }
    return false;
}

// True means the dialog has closed and the file is there; the sync after closing comes before the
// check, since the file is written after the dialog returns.
bool TesselSession::saveAs(const fs::path& file) {
    std::string dialog;
    if (!openDialogWith("s", kSaveTitle, dialog)) {
        return false;
    }
    return typePathInto(dialog, kSaveTitle, file) && fs::exists(file);
}

bool TesselSession::typePathInto(const std::string& dialog, const std::string& title, const fs::path& file,
                                 bool thenSync) {
    // The save dialog may open with the current file's name filled in: Ctrl+A selects it, so
    // that the path typed replaces it. The open dialog takes a typed path in its location field
    // (Ctrl+L).
    const std::string first = title == kSaveTitle ? "ctrl+a" : "ctrl+l";
    // Everything runs in one shell, since the functions set up at the front exist just for that
    // command. The sync between the first key and the typing lets the selection or location field
    // be in place before the path arrives.
    Shell(std::string(kDialogScriptFunctions) + "xdotool key " + first + "; sync_window " + dialog + "; xdotool type --delay 15 " +
          Quote(file.string()) + "; typed_path " + dialog + "; accept_dialog " + dialog);
    // The file is written by the frame that opened the dialog, once it has returned; the
    // frame is complete when the next input step is acknowledged (waitForDialogGone syncs).
    return waitForDialogGone(title, thenSync);
}

bool TesselSession::typeIntoSaveDialog(const fs::path& file) {
    std::string dialog;
    return waitForDialog(kSaveTitle, dialog) && typePathInto(dialog, kSaveTitle, file) && fs::exists(file);
}

// For a dialog that is already open. It returns without a sync, so the test has to wait for
// whatever the opening leads to.
bool TesselSession::typeIntoOpenDialog(const fs::path& file) {
    std::string dialog;
    return waitForDialog("開く", dialog) && typePathInto(dialog, "開く", file, false);
}

bool TesselSession::saveWithOfferedName(bool replace) {
    std::string dialog;
    if (!openDialogWith("s", kSaveTitle, dialog)) {
        return false;
    }
    Shell(std::string(kDialogScriptFunctions) + "typed_path " + dialog + "; accept_dialog " + dialog);
    // The question about overwriting is answered before waiting for the save dialog to go.
    if (replace && !answerBox("上書きの確認", "alt+y")) {
        return false;
    }
    return waitForDialogGone(kSaveTitle);
}

// Skips the final sync when a box is to follow, because the frame is then waiting in that box.
bool TesselSession::openWithDialog(const fs::path& file, bool boxFollows) {
    std::string dialog;
    return openDialogWith("o", "開く", dialog) && typePathInto(dialog, "開く", file, !boxFollows);
}

// Error output is joined to the rest so that the failure message shows what the helper complained
// of.
bool TesselSession::drop(const fs::path& file) {
    int status = -1;
    const std::string out =
        Shell(std::string(DROP_FILES_PROGRAM) + " " + m_window + " " + Quote(file.string()) + " 2>&1", &status);
    if (status != 0) {
        ADD_FAILURE() << "drop_files: " << out;
        return false;
    }
    return true;
}

// Does not sync, so it suits keys that open a dialog, where the acknowledgement would not come;
// dialogOrFrame can follow it.
void TesselSession::send(const std::string& keys) { Shell("xdotool key " + keys); }

bool TesselSession::answerBox(const std::string& title, const std::string& keys, bool thenSync) {
    std::string box;
    if (!waitForDialog(title, box)) {
        return false;
    }
    Shell("xdotool key " + keys);
    return waitForDialogGone(title, thenSync);
}

// Waits up to three seconds, and a false answer takes all of them. A box that is found also gets
// the focus and a click, as waitForDialog does.
bool TesselSession::boxShown(const std::string& title) {
    std::string box;
    return waitForDialog(title, box, 3);
}

std::string TesselSession::title() const {
    std::string name = Shell("xdotool getwindowname " + m_window + " 2>/dev/null");
    while (!name.empty() && name.back() == '\n') {
        name.pop_back();
    }
    return name;
}

bool TesselSession::cancelSave() {
    std::string dialog;
    if (!openDialogWith("s", kSaveTitle, dialog)) {
        return false;
    }
    Shell("xdotool key Escape");
    return waitForDialogGone(kSaveTitle);
}

// The keys are a piece of shell script that can use $W, the dialog's window id. It has to close
// the dialog itself, or the wait after it runs out and gives false.
bool TesselSession::chooseColour(const std::string& keys) {
    std::string dialog;
    if (!openDialogWith("c", kColourTitle, dialog)) {
        return false;
    }
    Shell(std::string(kDialogScriptFunctions) + "W=" + dialog + "; " + keys);
    return waitForDialogGone(kColourTitle);
}

bool TesselSession::clickCloseButton() {
    // _NET_FRAME_EXTENTS: left, right, top, bottom. The close button is the last one of the
    // title bar, its middle about ten pixels inside the frame's right edge.
    const std::string extents = Shell("xprop -id " + m_window + " _NET_FRAME_EXTENTS");
    int left = 0, right = 0, top = 0, bottom = 0;
    const auto eq = extents.find('=');
    // A top extent of 0 means there is no title bar and so no button to click.
    if (eq == std::string::npos ||
        std::sscanf(extents.c_str() + eq + 1, " %d, %d, %d, %d", &left, &right, &top, &bottom) != 4 || top == 0) {
        return false;
    }
    // With m_x 100, width 800 and a right border of 1, x is 890, ten pixels in from the frame's
    // last column, 900. With m_y 60 and a title bar of 24, y is 48.
    const int x = m_x + m_width + right - 11;
    const int y = m_y - top / 2;
    Shell("xdotool mousemove --sync " + std::to_string(x) + " " + std::to_string(y) + "; xdotool click 1");
    return true;
}

// Looks at the files the running process has mapped now. The name is compared with the start of
// the file name, so "libfoo" finds "libfoo.so.1" but not "mylibfoo.so".
bool TesselSession::hasLoaded(const std::string& name) const {
    std::ifstream maps("/proc/" + std::to_string(m_pid) + "/maps");
    std::string line;
    while (std::getline(maps, line)) {
        const std::size_t slash = line.rfind('/');
        if (slash != std::string::npos && line.compare(slash + 1, name.size(), name) == 0) {
            return true;
        }
    }
    return false;
}

int TesselSession::kill(int signal) {
    // Once the process has been reaped its number may belong to another one, so nothing is sent to
    // it.
    if (waitForExit(0) == -1000) {
        ::kill(m_pid, signal);
    }
    return waitForExit(30000);
}

// Returns at once, unlike kill(), so that a test can look for the question the signal brings up.
void TesselSession::signal(int signal) {
    if (waitForExit(0) == -1000) {
        ::kill(m_pid, signal);
    }
}

// Gives the exit code, 128 plus the signal that ended the program (SIGQUIT, 3, gives 131), or
// -1000 while it runs. A timeout of 0 looks once without sleeping. The status is kept because
// waitpid reports an ended child one time; asking for m_pid alone leaves the children of popen to
// pclose.
int TesselSession::waitForExit(int timeoutMs) {
    if (m_exitStatus != -1000 || m_pid <= 0) {
        return m_exitStatus;
    }
    for (int waited = 0;; waited += 20) {
        int status = 0;
        if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            return m_exitStatus;
        }
        if (waited >= timeoutMs) {
            return -1000;
        }
        SleepMs(20);
    }
}

// What the program has printed so far, with the reason in front when the session is not ready, so
// that a failed ready() check explains itself.
std::string TesselSession::output() const {
    std::ifstream in(m_folder / "output.txt");
    return (m_ready ? std::string() : "not ready: " + m_notReady + "\n") +
        std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace tessel_e2e
