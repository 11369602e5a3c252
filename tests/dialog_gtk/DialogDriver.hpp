#pragma once

// Runs the real dialogs the way the engine does: this thread is the window thread (it owns an
// SDL window, serves the request channel every millisecond and handles GTK's events), a
// second thread asks as the main thread, and a third one drives the dialog with xdotool
// through the X test extension.
//
// A run never hangs: the script has a time limit, and a dialog still open a while after the
// script ended is closed by the driver. Either case is reported as a test failure naming the
// dialog and the script's last step.

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "Dialog/CDialog.hpp"
#include "dialog/DialogTestDoubles.hpp"

namespace orb::test {

class DialogDriver {
public:
    DialogDriver();
    ~DialogDriver();

    CDialog& dialog() { return *m_dialog; }
    SDL_Window* window() const { return m_window; }

    // Calls `ask` on a main thread of its own while `script` (a bash script using xdotool)
    // drives the display; serves the channel until `ask` has returned. Returns the script's
    // exit status (0 when every step found what it waited for); a failed step or a dialog left
    // open also adds a test failure.
    int run(const std::function<void()>& ask, const std::string& script);

    // Calls `work` on this thread (for calls that show a dialog directly on the window thread)
    // while `script` drives the display; `what` names the dialog in failures.
    int runHere(const std::string& what, const std::function<void()>& work, const std::string& script);

    // The X window id of the application window (for scripts).
    unsigned long windowId() const;

    // Mouse-button and key presses the application window received during the last run.
    int pressesSeen() const { return m_pressesSeen; }

    // How long the script may take, and how long a dialog may stay open after it ended
    // (generous: the machine may be busy).
    static constexpr std::chrono::seconds kScriptLimit{120};
    void setCloseLimit(std::chrono::seconds limit) { m_closeLimit = limit; }

private:
    int drive(const std::function<void()>& work, const std::string& script, const std::function<std::string()>& what);

    FakeNotifier m_notifier;
    std::unique_ptr<CDialog> m_dialog;
    SDL_Window* m_window = nullptr;
    int m_pressesSeen = 0;
    std::atomic<std::int32_t> m_lastRequest{0};
    std::chrono::seconds m_closeLimit{30};
};

// Bash lines that wait for a visible window with exactly this title and give it the keyboard
// focus; the window id is left in $W. The step fails when no such window shows up or it does
// not take the focus. Nothing is clicked: a click into a file chooser would pick a place.
std::string FocusWindowScript(const std::string& title);

// The same, then a click into the window at (x, y) relative to its corner.
std::string FocusWindowScript(const std::string& title, int x, int y);

} // namespace orb::test
