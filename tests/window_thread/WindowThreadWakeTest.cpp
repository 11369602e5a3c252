// The window thread sleeps until an event or handed-over work arrives. Work handed over from
// another thread is served by the loop that waits, and nothing of it goes through SDL's queue
// on X11 (a wake-up sent there as an X event could reach a window already destroyed).

#include "Platform/Sdl/SdlState.hpp"
#include "Platform/WindowSystem.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace orb {
namespace {

int QueuedEngineEvents() {
    SDL_PumpEvents();
    return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_USEREVENT, SDL_LASTEVENT);
}

void DrainEvents() {
    while (platform::PumpOneEvent() == platform::PumpResult::Handled) {
    }
}

// One turn of the window thread's loop, as the engine runs it.
void Turn() {
    DrainEvents();
    platform::RunWindowThreadTasks();
    platform::WindowThreadHooks::runAll();
    platform::WaitForWindowWork();
}

// How many waits ran out of time while the loop turned for a second and a bit.
std::uint64_t WaitsRunOutInASecond() {
    const std::uint64_t before = platform::WindowThreadWaitsRunOut();
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(1200);
    while (std::chrono::steady_clock::now() < end) {
        Turn();
    }
    return platform::WindowThreadWaitsRunOut() - before;
}

class WindowThreadWake : public ::testing::Test {
protected:
    void SetUp() override {
        platform::MarkWindowThread();
        ASSERT_TRUE(platform::InitVideo()) << SDL_GetError();
        window = platform::CreateAppWindow("Orbel App", 100, 100, 320, 240, 3);
        ASSERT_NE(window, nullptr);
        platform::ShowAppWindow(window);
        DrainEvents();
    }
    void TearDown() override {
        if (window != nullptr) {
            platform::DestroyAppWindow(window);
        }
        DrainEvents();
        platform::UnmarkWindowThread();
        platform::QuitVideo();
    }
    void* window = nullptr;
};

TEST_F(WindowThreadWake, HandedOverWorkIsServedByTheWaitingLoop) {
    std::atomic<int> ran{0};
    std::thread other([&] {
        for (int k = 0; k < 3; ++k) {
            platform::PostToWindowThread([&] { ran.fetch_add(1); });
        }
    });
    other.join();
    EXPECT_EQ(QueuedEngineEvents(), 0) << "the wake-up is not an SDL event";
    EXPECT_EQ(ran.load(), 0) << "tasks run on the window thread only";

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (ran.load() < 3 && std::chrono::steady_clock::now() < deadline) {
        Turn();
    }
    EXPECT_EQ(ran.load(), 3);
    EXPECT_EQ(QueuedEngineEvents(), 0);

    // Once the wake-up was taken, the next hand-over is served too.
    std::thread again([&] { platform::PostToWindowThread([&] { ran.fetch_add(1); }); });
    again.join();
    while (ran.load() < 4 && std::chrono::steady_clock::now() < deadline) {
        Turn();
    }
    EXPECT_EQ(ran.load(), 4);
}

TEST_F(WindowThreadWake, AThreadWaitingForItsTaskIsReleasedByTheWaitingLoop) {
    std::atomic<bool> done{false};
    bool ranOnWindowThread = false;
    std::thread caller([&] {
        platform::RunOnWindowThread([&] { ranOnWindowThread = platform::IsWindowThread(); });
        done.store(true);
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done.load() && std::chrono::steady_clock::now() < deadline) {
        Turn();
    }
    caller.join();
    EXPECT_TRUE(ranOnWindowThread);
}

// Work handed over before the window thread first waits (the engine sets the window's title that
// way while it starts) must not keep later hand-overs from waking it: every wait here may last
// a minute, so a wait that ends by running out of time is a wake-up that did not arrive. The
// cases run in one process in this order: each starts before the window thread has waited the
// way that case waits (on X11 the wake descriptor beside the display connection; without an
// application window, as on Wayland, SDL's own wait).
TEST(WakeBeforeFirstWait, LaterHandOversStillWakeTheWindowThread) {
    struct Case {
        const char* name;
        bool appWindow;
    };
    const Case cases[] = {
        {"application window on X11", true},
        {"SDL's own wait (no X11 window)", false},
    };
    constexpr int MinuteMilliseconds = 60000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::MarkWindowThread();
        ASSERT_TRUE(platform::InitVideo()) << SDL_GetError();
        void* window = nullptr;
        if (c.appWindow) {
            window = platform::CreateAppWindow("Orbel App", 100, 100, 320, 240, 3);
            ASSERT_NE(window, nullptr);
            platform::ShowAppWindow(window);
        }
        DrainEvents();
        platform::SetLongestWindowThreadWait(MinuteMilliseconds);
        const std::uint64_t runOutBefore = platform::WindowThreadWaitsRunOut();

        std::atomic<int> ran{0};
        std::thread early([&] { platform::PostToWindowThread([&] { ran.fetch_add(1); }); });
        early.join();
        Turn(); // runs the task, then waits
        EXPECT_EQ(ran.load(), 1);
        EXPECT_EQ(platform::WindowThreadWaitsRunOut(), runOutBefore) << "the first wait ran out of time";

        // Calls that wait for their answer, one after the other, while the window thread waits
        // and serves; a last hand-over says they are all answered.
        constexpr int Calls = 3;
        std::atomic<int> answered{0};
        std::atomic<bool> finished{false};
        std::thread caller([&] {
            for (int k = 0; k < Calls; ++k) {
                platform::RunOnWindowThread([] {});
                answered.fetch_add(1);
            }
            platform::PostToWindowThread([&] { finished.store(true); });
        });
        while (!finished.load() && platform::WindowThreadWaitsRunOut() == runOutBefore) {
            platform::WaitForWindowWork();
            DrainEvents();
            platform::RunWindowThreadTasks();
        }
        EXPECT_EQ(platform::WindowThreadWaitsRunOut(), runOutBefore) << "a wait ran out of time";
        // Whatever happened above, the caller is let finish.
        platform::SetLongestWindowThreadWait(0);
        while (!finished.load()) {
            Turn();
        }
        caller.join();
        EXPECT_EQ(answered.load(), Calls);

        if (window != nullptr) {
            platform::DestroyAppWindow(window);
        }
        DrainEvents();
        platform::UnmarkWindowThread();
        platform::QuitVideo();
    }
}

// With nothing that needs regular turns the thread sleeps until woken (a long bound aside);
// a hook that needs them (a loaded toolkit's own events) makes it turn every 50 ms. A busy
// machine can only make fewer waits run out.
TEST_F(WindowThreadWake, TheThreadTurnsOnATimerOnlyWhileAHookNeedsIt) {
    bool needed = false;
    int runs = 0;
    const int id = platform::WindowThreadHooks::add([&] { ++runs; }, [&] { return needed; });
    EXPECT_LE(WaitsRunOutInASecond(), 3u) << "the thread turned on a timer with nothing to serve";
    needed = true;
    Turn(); // the hook says so at its next run
    EXPECT_GE(WaitsRunOutInASecond(), 4u) << "a hook that needs turns was not served on a timer";
    platform::WindowThreadHooks::remove(id);
    EXPECT_GT(runs, 0);
}

} // namespace
} // namespace orb
