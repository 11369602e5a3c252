#pragma once

#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

// True once a window manager manages the display: the root names its check window, and that
// window (not a stale one of an earlier manager) exists.
inline bool WindowManagerRunning() {
    FILE* pipe = popen("id=$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | sed -n 's/.*# //p'); "
                       "[ -n \"$id\" ] && xprop -id \"$id\" _NET_WM_NAME 2>/dev/null | grep -q '='",
                       "r");
    return pipe != nullptr && pclose(pipe) == 0;
}

// A window manager (openbox) on the test's display for as long as the object lives: it gives
// the window its frame, title bar and close button.
class WindowManager {
public:
    WindowManager() {
        m_pid = fork();
        if (m_pid == 0) {
            std::freopen("/dev/null", "w", stderr);
            execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
            _exit(127);
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!WindowManagerRunning() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    ~WindowManager() {
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

private:
    pid_t m_pid = -1;
};
