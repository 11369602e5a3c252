// Placement the desktop carries out on its own time: the window thread asks for it, and the
// caller waits on the window's published geometry (published after every turn of events) until
// the desktop's answer is there or the time is up.

#include "Platform/Sdl/SdlState.hpp"
#include "Platform/WindowSystem.hpp"

#include <algorithm>
#include <chrono>
#include <functional>

namespace orb::platform {

namespace {

using Clock = std::chrono::steady_clock;

// How long the placement must stay unchanged for the desktop to count as having answered.
constexpr auto SettleTime = std::chrono::milliseconds(45);

// Whether another thread's window thread serves the window's events while this one waits; on the
// window thread itself, or without one, nothing would arrive during a wait.
bool EventsServedWhileWaiting() { return HasWindowThread() && !IsWindowThread(); }

bool SamePlacement(const WindowGeometry& a, const WindowGeometry& b) {
    return a.clientX == b.clientX && a.clientY == b.clientY && a.clientWidth == b.clientWidth &&
        a.clientHeight == b.clientHeight && a.borderLeft == b.borderLeft && a.borderTop == b.borderTop &&
        a.borderRight == b.borderRight && a.borderBottom == b.borderBottom && a.maximized == b.maximized;
}

// Waits until `done` holds for the published geometry and its placement has been unchanged for
// `settle`, or until the deadline. `start` is the geometry the window had when the wait began.
void WaitForDesktop(void* window, WindowGeometry start, Clock::time_point deadline, Clock::duration settle,
                    const std::function<bool(const WindowGeometry&)>& done) {
    WindowGeometry current = start;
    auto lastChange = Clock::now();
    for (;;) {
        const auto now = Clock::now();
        if (done(current) && now - lastChange >= settle) {
            return;
        }
        if (now >= deadline) {
            return;
        }
        const auto until = done(current) ? std::min(deadline, lastChange + settle) : deadline;
        const WindowGeometry next = WaitForPublishedGeometry(window, current, until);
        if (!SamePlacement(next, current)) {
            lastChange = Clock::now();
        }
        current = next;
    }
}

} // namespace

void RestoreFromMaximized(void* window, int maxMilliseconds) {
    if (window == nullptr) {
        return;
    }
    const auto deadline = Clock::now() + std::chrono::milliseconds(maxMilliseconds);
    WindowGeometry g;
    RunOnWindowThread([&] {
        g = QueryWindow(window);
        if (g.maximized) {
            RestoreWindow(window);
        }
    });
    if (!g.maximized || !EventsServedWhileWaiting()) {
        return;
    }
    WaitForDesktop(window, g, deadline, Clock::duration::zero(), [](const WindowGeometry& now) {
        return !now.maximized;
    });
}

void PlaceWindowAndWait(void* window, std::int32_t x, std::int32_t y, int maxMilliseconds) {
    if (window == nullptr) {
        return;
    }
    const auto deadline = Clock::now() + std::chrono::milliseconds(maxMilliseconds);
    WindowGeometry g;
    RunOnWindowThread([&] {
        SetWindowOuterPosition(window, x, y);
        g = QueryWindow(window);
    });
    // A window not on the screen yet is placed by the window system at once; the desktop has
    // nothing to answer until it is shown.
    if (!g.shown || !EventsServedWhileWaiting()) {
        return;
    }
    WaitForDesktop(window, g, deadline, SettleTime, [x, y](const WindowGeometry& now) {
        return now.clientX - now.borderLeft == x && now.clientY - now.borderTop == y;
    });
}

void ShowRestoredAndWait(void* window, int maxMilliseconds) {
    if (window == nullptr) {
        return;
    }
    const auto deadline = Clock::now() + std::chrono::milliseconds(maxMilliseconds);
    WindowGeometry g;
    RunOnWindowThread([&] {
        RestoreWindow(window);
        ShowAppWindow(window);
        g = QueryWindow(window);
    });
    if (!EventsServedWhileWaiting()) {
        return;
    }
    WaitForDesktop(window, g, deadline, SettleTime, [](const WindowGeometry& now) {
        return now.shown && !now.minimized && !now.maximized;
    });
}

} // namespace orb::platform
