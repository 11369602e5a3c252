#pragma once

// One run of Tessel in a folder of its own on the virtual display, driven with real X input
// (xdotool through the X test extension) and observed through window captures and the files it
// saves. Expected pictures come from canvas_tool.py, which draws them with OpenCV.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace tessel_e2e {

namespace fs = std::filesystem;

struct ClientPoint {
    int x = 0;
    int y = 0;
};

// Raw RGBA pixels, top row first.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    bool empty() const { return rgba.empty(); }
    std::uint32_t at(int x, int y) const; // 0xRRGGBBAA
    friend bool operator==(const Picture&, const Picture&) = default;
};

void PrintTo(const Picture& picture, std::ostream* out);

// Number of pixels that differ, and the largest difference of one channel.
struct Difference {
    int pixels = 0;
    int largest = 0;
    double meanAbsolute = 0.0;
};
Difference Compare(const Picture& a, const Picture& b);
// Where two pictures differ, for failure messages (first few pixels).
std::string DescribeDifference(const Picture& actual, const Picture& expected);

// A straight stroke in canvas pixels, as OpenCV draws it (with the colour's alpha, 255 unless given).
std::string LineOp(int x0, int y0, int x1, int y1, int thickness, std::uint32_t rgb = 0x000000, int alpha = 255);
// The 128 × 128 canvas after the given edits ("mirror", "flip", LineOp(...)) of a white canvas.
// A first op "size:w,h,r,g,b" starts from a filled canvas of that size, "base:FILE" from a picture
// file; then `width` and `height` give the size expected.
Picture ExpectedCanvas(const std::vector<std::string>& ops, int width = 128, int height = 128);
// The same canvas written as a picture file by Pillow (the format following the extension).
void MakePicture(const fs::path& file, const std::vector<std::string>& ops);
// A saved file decoded by an independent decoder (Pillow); empty unless it is width × height.
Picture Decode(const fs::path& file, int width = 128, int height = 128);

// Runs a shell command; its standard output.
std::string Shell(const std::string& command, int* status = nullptr);

// How a session starts.
struct SessionOptions {
    std::vector<std::string> arguments; // given to tessel after its name
    int canvasWidth = 128; // the size of the canvas expected in the first frame
    int canvasHeight = 128;
    fs::path stateHome; // $XDG_STATE_HOME (default: a folder of the session's own)
    bool questionAtStart = false; // start-up asks a question first: ready once the window shows
    fs::path program; // run this program as it is (default: a copy of the build's, with its engine folder)
    fs::path configHome; // $XDG_CONFIG_HOME (default: a folder of the session's own)
    std::vector<std::pair<std::string, std::string>> environment; // more variables for the program
    // Leaves the tool panel shown. Otherwise the session hides it with Tab as soon as the window
    // shows (and fits a picture opened at start to the whole window again with Ctrl+0), so that
    // the picture is shown in the whole window as the tests that do not use the panel expect.
    bool toolPanel = false;
};

// The zoom an opened picture starts at in a client area of this size: the largest step of 0.5
// (at most 20) at which it fits beside the status line's strip, kept free above and below.
double FitZoom(int pictureWidth, int pictureHeight, int clientWidth, int clientHeight);

class TesselSession {
public:
    explicit TesselSession(SessionOptions options = {});
    ~TesselSession();
    TesselSession(const TesselSession&) = delete;
    TesselSession& operator=(const TesselSession&) = delete;

    // False when the program did not show its first frame.
    bool ready() const { return m_ready; }
    const fs::path& folder() const { return m_folder; }
    ClientPoint windowCentre() const { return {m_width / 2, m_height / 2}; }
    // Top-left client pixel of the canvas while it is shown at zoom 1 around the window centre.
    ClientPoint canvasOrigin() const { return {m_width / 2 - m_canvasWidth / 2, m_height / 2 - m_canvasHeight / 2}; }
    // The canvas size expected on the screen (an opened picture's size).
    void expectCanvasSize(int width, int height) {
        m_canvasWidth = width;
        m_canvasHeight = height;
    }
    const fs::path& stateHome() const { return m_stateHome; }
    // A canvas pixel's client position at zoom 1.
    ClientPoint atCanvas(int x, int y) const { return {canvasOrigin().x + x, canvasOrigin().y + y}; }

    // Input; each step waits until the program has taken it into a frame and presented the
    // frame that follows (see sync()).
    void moveTo(ClientPoint p);
    void click(ClientPoint p);
    // Presses the left button at the first point, jumps to each further point, releases at the last.
    void drag(const std::vector<ClientPoint>& points, const std::string& button = "1");
    // Left-button clicks with press and release back to back (a touchpad tap), `times` in a row.
    void quickClick(ClientPoint p, int times = 1);
    void tap(const std::string& key, int times = 1);
    // Runs the motion flood helper on the window (steps as motion_flood takes them, in screen
    // points: see screenX/screenY) at `rate` events per second; its output and exit status.
    std::string flood(int rate, const std::string& steps, int* status);
    int screenX(ClientPoint p) const { return m_x + p.x; }
    int screenY(ClientPoint p) const { return m_y + p.y; }
    void ctrlTap(const std::string& key);
    // After a picture was opened (shown at its fit zoom): waits for the frame of the open, steps
    // down (or up) to zoom 1 with the arrow keys and waits until the picture of this size is
    // shown at zoom 1 in the middle of the window.
    bool zoomBackToOne(int pictureWidth, int pictureHeight);
    // The client area's size.
    int clientWidth() const { return m_width; }
    int clientHeight() const { return m_height; }
    void focus();
    // Waits (with a generous deadline) until every input sent so far has been taken into an
    // input snapshot and the frame drawn from it is on the screen; false (and a test failure)
    // when the program does not acknowledge in time.
    bool sync();
    // After input that may open a dialog (or a message box) with this title: waits until either
    // the dialog shows (its window id) or the program has taken the input into a frame and
    // presented it without one (empty), or the program ends (empty).
    std::string dialogOrFrame(const std::string& title);
    // Closes the dialog with this title with Escape and waits until it is gone and the program
    // draws frames again; false when it did not go.
    bool closeDialog(const std::string& title);

    // The window as shown now, as a PNG file; a client rectangle of it as pixels.
    fs::path capture();
    Picture grab(int x, int y, int w, int h);
    // The canvas as shown at zoom 1.
    Picture grabCanvas();
    // Distinct colours of a client rectangle (0xRRGGBBAA).
    std::vector<std::uint32_t> coloursIn(int x, int y, int w, int h);

    // Ctrl+S, the path typed into the save dialog; true when the file was written.
    bool saveAs(const fs::path& file);
    // Ctrl+S, then the dialog closed with Escape; true when the dialog was seen and closed.
    bool cancelSave();
    // Ctrl+C, then the keys that pick a swatch (or Escape); true when the dialog was seen and closed.
    bool chooseColour(const std::string& keys);

    // With a window manager: clicks the close button of the window's frame.
    bool clickCloseButton();

    // The application window's title now.
    std::string title() const;
    // Ctrl+O, the path typed into the open dialog ("開く"); true when the dialog was seen and closed.
    // `boxFollows`: a message box is expected next, so the frame is not waited for.
    bool openWithDialog(const fs::path& file, bool boxFollows = false);
    // Keys sent with xdotool, without waiting for the program (a box may stop its frames).
    void send(const std::string& keys);
    // Drops the file on the window through X drag and drop (the drop_files helper); true when
    // the window took the drop.
    bool drop(const fs::path& file);
    // Waits for a message box with this title (one that is not the application window) and
    // answers it with the keys (xdotool key arguments); true when it was seen and went.
    // `thenSync`: waits for the program's next frame as well (not when it is to end or ask again).
    bool answerBox(const std::string& title, const std::string& keys, bool thenSync = true);
    // Whether a message box with this title shows up within a few seconds of the last input.
    bool boxShown(const std::string& title);
    // Ctrl+S, then Return in the dialog (the name it offers), answering the replace question
    // with Yes when `replace`; true when the dialog closed.
    bool saveWithOfferedName(bool replace);
    // Types the path into the save dialog that is showing; true when it closed.
    bool typeIntoSaveDialog(const fs::path& file);
    // Types the path into the open dialog that is showing, a message box expected next (the
    // frame is not waited for); true when it closed.
    bool typeIntoOpenDialog(const fs::path& file);

    // Sends the signal and waits for the program to end: its exit status (128 + signal).
    int kill(int signal);
    // Sends the signal without waiting for anything.
    void signal(int signal);
    // Waits for the program to end: its exit status, or -1000 if it still runs.
    int waitForExit(int timeoutMs);
    // Whether the running program has a shared library whose file name starts with `name` mapped.
    bool hasLoaded(const std::string& name) const;
    std::string windowId() const { return m_window; }
    std::string output() const;

private:
    void readGeometry();
    bool canvasShown();
    bool typePathInto(const std::string& dialog, const std::string& title, const fs::path& file, bool thenSync = true);
    long readCardinal(const std::string& property) const;
    bool waitForMark(const std::string& property);
public:
    // Waits until the expected canvas is shown in the middle of the window (ready() then true).
    bool waitForCanvas(std::chrono::steady_clock::time_point deadline);
private:
    bool waitForDialog(const std::string& title, std::string& id, int seconds = 60);
    // Ctrl+key for a key that opens a modal dialog with that title; true once it is shown.
    bool openDialogWith(const std::string& key, const std::string& title, std::string& id);
    bool waitForDialogGone(const std::string& title, bool thenSync = true);

    fs::path m_folder;
    int m_pid = -1;
    int m_exitStatus = -1000;
    std::string m_window;
    int m_x = 0, m_y = 0, m_width = 0, m_height = 0;
    int m_canvasWidth = 128, m_canvasHeight = 128;
    fs::path m_stateHome;
    fs::path m_userFolder;
    bool m_ready = false;
    int m_captures = 0;
    long m_mark = 0;
    std::string m_notReady;
};

} // namespace tessel_e2e
