#pragma once

// Runs the real dialogs the way the engine does: this thread is the window thread (it owns an
// SDL window, serves the request channel every millisecond and handles GTK's events), a
// second thread asks as the main thread, and a third one drives the dialog with xdotool
// through the X test extension.

#include <SDL.h>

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

    // Calls `ask` on a main thread of its own while `script` (a shell script using xdotool)
    // drives the display; serves the channel until `ask` has returned. Returns the script's
    // exit status (0 when every step found what it waited for).
    int run(const std::function<void()>& ask, const std::string& script);

    // The X window id of the application window (for scripts).
    unsigned long windowId() const;

    // Mouse-button and key presses the application window received during the last run.
    int pressesSeen() const { return m_pressesSeen; }

private:
    FakeNotifier m_notifier;
    std::unique_ptr<CDialog> m_dialog;
    SDL_Window* m_window = nullptr;
    int m_pressesSeen = 0;
};

// Shell lines that wait for a visible window with exactly this title, focus it and click
// into it at (x, y) relative to its corner; the window id is left in $W.
std::string FocusWindowScript(const std::string& title, int x = 8, int y = 8);

} // namespace orb::test
