/*
 * Shows real dialogs while a bash script answers them, and turns a script that fails or a dialog
 * that stays open into a test failure. Both run and runHere go through drive, which does the work
 * on the calling thread and the script on a watcher thread. run adds a third thread that asks for
 * the dialog, while the calling thread serves the request through the notifier. The done flag
 * links the two sides: the watcher keeps closing dialogs until the work has returned.
 */
#include "DialogDriver.hpp"

// GoogleTest before the X11 headers, whose macros clash with its names.
#include <gtest/gtest.h>

#include <SDL_syswm.h>
#include <sys/wait.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "Platform/DialogToolkit.hpp"
#include "support/DialogScript.hpp"

namespace orb::test {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Every script starts with these: stop at the first failing step, remember the step being
// run (for the failure report), and the shared helpers (find_window, focus_window, sync_window,
// wait_gone).
std::string Prelude() {
    // The trap writes each command to the step file before it runs, replacing the one before, so
    // the file ends with the last step begun. Bash does not pass a DEBUG trap on to functions, so
    // the step named is the script's own line and not one inside a helper. STEP_FILE must be set
    // before this text.
    return std::string("set -e\ntrap 'printf \"%s\\n\" \"$BASH_COMMAND\" > \"$STEP_FILE\"' DEBUG\n") +
        kDialogScriptFunctions;
}

// Names the request for failure messages. The default also covers 0, which run stores before any
// request has come.
const char* RequestName(std::int32_t code) {
    switch (code) {
    case 2: return "open-file dialog";
    case 3: return "save-file dialog";
    case 4: return "colour dialog";
    case 5: return "folder dialog";
    case 6: return "font dialog";
    default: return "dialog (none requested yet)";
    }
}

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class ScratchFolder {
public:
    ScratchFolder() {
        char pattern[] = "/tmp/orbel-driver-XXXXXX";
        if (mkdtemp(pattern) != nullptr) {
            m_path = pattern;
        }
    }
    ~ScratchFolder() {
        // With an error code remove_all does not throw, which would end the process from a
        // destructor.
        std::error_code ignored;
        fs::remove_all(m_path, ignored);
    }
    const fs::path& path() const { return m_path; }

private:
    fs::path m_path;
};

} // namespace

DialogDriver::DialogDriver() {
    setenv("ORB_TEST_SYNC", "1", 1); // the dialogs acknowledge input steps (sync_window)
    // The hint has to be set before SDL_Init, which picks the video driver. windowId relies on
    // X11.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        return;
    }
    m_window = SDL_CreateWindow("Orbel App", 200, 150, 640, 480, SDL_WINDOW_SHOWN);
    m_dialog = std::make_unique<CDialog>(platform::CreatePlatformDialogs(), &m_notifier);
    m_dialog->init(m_window);
}

DialogDriver::~DialogDriver() {
    // The dialog was given the window in init, so it goes before the window does.
    m_dialog.reset();
    if (m_window != nullptr) {
        SDL_DestroyWindow(m_window);
    }
    SDL_Quit();
}

unsigned long DialogDriver::windowId() const {
    SDL_SysWMinfo info;
    // SDL checks this version to know the layout of the structure, so it must be filled in before
    // the call.
    SDL_VERSION(&info.version);
    if (m_window == nullptr || !SDL_GetWindowWMInfo(m_window, &info)) {
        return 0;
    }
    return info.info.x11.window;
}

int DialogDriver::drive(const std::function<void()>& work, const std::string& script,
                        const std::function<std::string()>& what) {
    ScratchFolder scratch;
    const fs::path scriptFile = scratch.path() / "script.sh";
    const fs::path stepFile = scratch.path() / "step";
    const fs::path errorFile = scratch.path() / "stderr";
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before bash reads it.
    std::ofstream(scriptFile) << "STEP_FILE='" << stepFile.string() << "'\n" << Prelude() << script << "\n";

    std::atomic<bool> done{false};
    std::atomic<bool> leftOpen{false};
    int status = -1;
    std::thread watcher([&] {
        // After 120 seconds timeout ends the script, which gives status 124; if it is still
        // running 5 seconds later it is killed, which gives 137.
        const std::string command = "timeout -k 5 " + std::to_string(kScriptLimit.count()) + " bash '" +
            scriptFile.string() + "' 2>'" + errorFile.string() + "'";
        status = std::system(command.c_str());
        // Only a script that succeeded earns the dialog this grace time. After a failure nobody
        // will answer it, so it is closed at once.
        if (status == 0) {
            // Give the dialog time to hand back its answer before calling it left open.
            const auto limit = Clock::now() + m_closeLimit;
            while (!done.load() && Clock::now() < limit) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        }
        if (!done.load()) {
            leftOpen.store(true);
        }
        // Repeated because dialogs can be nested, such as GTK's error message inside a file
        // chooser, and the work returns only when they have all ended.
        while (!done.load()) {
            platform::CloseOpenDialogs();
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
    });
    work();
    done.store(true);
    // After the join status can be read here although it is not atomic.
    watcher.join();

    const int exitCode = status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (exitCode != 0 || leftOpen.load()) {
        std::string step = ReadAll(stepFile);
        while (!step.empty() && step.back() == '\n') {
            step.pop_back();
        }
        std::string failure;
        if (exitCode == 124 || exitCode == 137) {
            failure = "the script did not finish within " + std::to_string(kScriptLimit.count()) + " s";
        } else if (exitCode != 0) {
            failure = "the script failed (exit status " + std::to_string(exitCode) + ")";
        } else {
            failure = "the dialog was still open " + std::to_string(m_closeLimit.count()) +
                " s after the script ended; the driver closed it";
        }
        // Reported on the calling thread, not the watcher: the driver's own test intercepts
        // failures of the current thread only.
        ADD_FAILURE() << what() << ": " << failure << "\n  last step: " << step
                      << "\n  script output: " << ReadAll(errorFile);
    }
    // A script that succeeded but left the dialog open would return 0, so -1 stands in for it.
    return leftOpen.load() && exitCode == 0 ? -1 : exitCode;
}

int DialogDriver::run(const std::function<void()>& ask, const std::string& script) {
    m_pressesSeen = 0;
    m_lastRequest.store(0);
    auto serve = [&] {
        std::atomic<bool> asked{false};
        // The asking needs its own thread, as the request it makes is answered by the loop below.
        std::thread mainThread([&] {
            ask();
            asked.store(true);
        });
        while (!asked.load()) {
            if (const std::int32_t code = m_notifier.pendingRequest(); code != 0) {
                m_lastRequest.store(code);
                // The loop stands still until run returns. Presses still queued in SDL by then are
                // counted below, so input that slipped through to the application window shows up
                // in m_pressesSeen.
                m_notifier.complete(m_notifier.run(code));
            }
            platform::ProcessPendingEvents();
            SDL_Event event;
            while (SDL_PollEvent(&event)) {
                if (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_KEYDOWN) {
                    ++m_pressesSeen;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        mainThread.join();
    };
    // The name is looked up only when a failure is reported, after the requests have been served,
    // so it is that of the last one.
    return drive(serve, script, [this] { return std::string(RequestName(m_lastRequest.load())); });
}

// The request channel is not served here, so the work must not wait for it. pressesSeen keeps the
// count of the last run.
int DialogDriver::runHere(const std::string& what, const std::function<void()>& work, const std::string& script) {
    return drive(work, script, [what] { return what; });
}

std::string FocusWindowScript(const std::string& title) {
    // An assignment takes the exit status of the command inside it, so under set -e a failed
    // find_window stops the script here.
    return "W=$(find_window '" + title + "')\nfocus_window \"$W\"\n";
}

std::string FocusWindowScript(const std::string& title, int x, int y) {
    return FocusWindowScript(title) + "xdotool mousemove --window \"$W\" " + std::to_string(x) + " " +
        std::to_string(y) + " click 1\nsync_window \"$W\"\n";
}

} // namespace orb::test
