#include "DialogDriver.hpp"

#include <SDL_syswm.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "Platform/Gtk/GtkPlatform.hpp"

namespace orb::test {

DialogDriver::DialogDriver() {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        return;
    }
    m_window = SDL_CreateWindow("Orbel App", 200, 150, 640, 480, SDL_WINDOW_SHOWN);
    m_dialog = std::make_unique<CDialog>(platform::CreatePlatformDialogs(), &m_notifier);
    m_dialog->init(m_window);
}

DialogDriver::~DialogDriver() {
    m_dialog.reset();
    if (m_window != nullptr) {
        SDL_DestroyWindow(m_window);
    }
    SDL_Quit();
}

unsigned long DialogDriver::windowId() const {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (m_window == nullptr || !SDL_GetWindowWMInfo(m_window, &info)) {
        return 0;
    }
    return info.info.x11.window;
}

int DialogDriver::run(const std::function<void()>& ask, const std::string& script) {
    m_pressesSeen = 0;
    std::atomic<bool> asked{false};
    std::atomic<int> scriptStatus{-1};
    std::thread mainThread([&] {
        ask();
        asked.store(true);
    });
    std::thread driver([&] {
        const int status = std::system(("set -e\n" + script).c_str());
        scriptStatus.store(status);
        if (status != 0) {
            // A step failed: close whatever dialog is open so the asking side can finish.
            for (int i = 0; i < 5 && !asked.load(); ++i) {
                std::system("xdotool key --clearmodifiers Escape >/dev/null 2>&1");
                std::this_thread::sleep_for(std::chrono::milliseconds(500));
            }
        }
    });
    while (!asked.load()) {
        if (const std::int32_t code = m_notifier.pendingRequest(); code != 0) {
            switch (code) {
            case 2: m_dialog->showOpenFile(); break;
            case 3: m_dialog->showSaveFile(); break;
            case 4: m_dialog->showColor(); break;
            case 5: m_dialog->showFolder(); break;
            case 6: m_dialog->showFont(); break;
            default: break;
            }
            m_notifier.complete(0);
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
    driver.join();
    return scriptStatus.load();
}

// xdotool's own name search does not match Japanese titles: compare the names one by one.
const char* const kFindWindow = R"SH(find_window() {
  for i in $(seq 1 300); do
    for w in $(xdotool search --onlyvisible --name '.*' 2>/dev/null); do
      if [ "$(xdotool getwindowname "$w" 2>/dev/null)" = "$1" ]; then echo "$w"; return 0; fi
    done
    sleep 0.1
  done
  echo "no window named $1" >&2
  return 1
}
)SH";

std::string FocusWindowScript(const std::string& title, int x, int y) {
    return std::string(kFindWindow) + "W=$(find_window '" + title +
        "')\n"
        "xdotool windowfocus --sync \"$W\"\n"
        "xdotool mousemove --window \"$W\" " +
        std::to_string(x) + " " + std::to_string(y) +
        " click 1\n"
        "sleep 0.3\n";
}

} // namespace orb::test
