// Run on a display (xvfb-run). The start-up benchmark starts the test application in a
// prepared folder and times process start until its first System::Update() has returned
// (the application writes "frame 1" then). The idle benchmark runs the window thread's loop
// turn (request check, the events, pointer sample, hooks, then a 1 ms sleep as it once did or a
// wait for work as it does now) and reports the CPU time it uses per second of wall time. The
// flood benchmark sends pointer motion at 4000 events a second through the X test extension
// while the window thread's loop drains the queue (at most the given number of events per turn:
// 1 is how the loop once worked, with a 1 ms sleep; 4096 waits for work between turns as the
// loop does now) and a reader takes input snapshots every 16 ms; a key tapped every 100 ms
// measures how long an event waits for the snapshot that takes it.
#include "Platform/Sdl/SdlState.hpp"
#include "Platform/WindowSystem.hpp"
#include "Runtime/CNotifier.hpp"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

static void BM_StartupToFirstFrame(benchmark::State& state) {
    const fs::path dir = fs::temp_directory_path() / ("runtime_bench_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy(fs::path(ORB_BIN_DIR) / "engine", dir / "engine", fs::copy_options::recursive);
    std::ofstream(dir / "engine" / "config.ini") << "[Window]\nbDisplaySplash = true\n[D3D11]\neDriverType = WARP\n";
    for (auto _ : state) {
        fs::remove(dir / "runtime_app_trace.txt");
        const auto start = std::chrono::steady_clock::now();
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::chdir(dir.c_str());
            ::setenv("RUNTIME_TEST_APP_FRAMES", "1", 1);
            std::freopen("/dev/null", "w", stderr);
            ::execl(RUNTIME_TEST_APP, RUNTIME_TEST_APP, static_cast<char*>(nullptr));
            ::_exit(127);
        }
        double seconds = -1;
        for (;;) {
            std::ifstream trace(dir / "runtime_app_trace.txt");
            std::string text((std::istreambuf_iterator<char>(trace)), std::istreambuf_iterator<char>());
            if (text.find("frame 1") != std::string::npos) {
                seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                break;
            }
            if (::waitpid(pid, nullptr, WNOHANG) == pid) {
                break;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        ::waitpid(pid, nullptr, 0);
        if (seconds < 0) {
            state.SkipWithError("the application did not reach its first frame");
            break;
        }
        state.SetIterationTime(seconds);
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_StartupToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// Arg 0: the loop as it once was, sleeping 1 ms between turns; arg 1: the loop as it is, waiting
// for an event or a wake-up, with the pointer outside the window (read every 10 ms); arg 2: the
// same with the pointer over the window.
static void BM_WindowThreadIdleCpu(benchmark::State& state) {
    const bool waits = state.range(0) >= 1;
    orb::platform::MarkWindowThread();
    const bool video = orb::platform::InitVideo();
    void* window = video ? orb::platform::CreateAppWindow("idle", 0, 0, 320, 240, 3) : nullptr;
    if (window != nullptr) {
        orb::platform::ShowAppWindow(window);
    }
    Display* display = XOpenDisplay(nullptr);
    if (display != nullptr) {
        const int x = state.range(0) == 2 ? 100 : 1000;
        XTestFakeMotionEvent(display, -1, x, 100, CurrentTime);
        XCloseDisplay(display);
    }
    for (auto _ : state) {
        timespec cpu0{}, cpu1{};
        ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu0);
        const auto wall0 = std::chrono::steady_clock::now();
        long turns = 0;
        while (std::chrono::steady_clock::now() - wall0 < std::chrono::seconds(2)) {
            orb::DispatchPendingRequest();
            while (orb::platform::PumpOneEvent() == orb::platform::PumpResult::Handled) {
            }
            orb::platform::SamplePointer();
            orb::platform::RunWindowThreadTasks();
            orb::platform::WindowThreadHooks::runAll();
            if (waits) {
                orb::platform::WaitForWindowWork();
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            ++turns;
        }
        ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu1);
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
        const double cpu = (cpu1.tv_sec - cpu0.tv_sec) + (cpu1.tv_nsec - cpu0.tv_nsec) / 1e9;
        state.counters["cpu_percent"] = 100.0 * cpu / wall;
        state.counters["turns_per_s"] = static_cast<double>(turns) / wall;
        state.SetIterationTime(wall);
    }
    if (window != nullptr) {
        orb::platform::DestroyAppWindow(window);
    }
    orb::platform::UnmarkWindowThread();
}
BENCHMARK(BM_WindowThreadIdleCpu)->Arg(0)->Arg(1)->Arg(2)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

static void BM_WindowThreadUnderMotionFlood(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const int eventsPerTurn = static_cast<int>(state.range(0));
    constexpr double kRate = 4000;
    constexpr auto kRun = std::chrono::seconds(3);
    orb::platform::MarkWindowThread();
    if (!orb::platform::InitVideo()) {
        state.SkipWithError("no display");
        return;
    }
    void* window = orb::platform::CreateAppWindow("flood", 0, 0, 320, 240, 1);
    orb::platform::ShowAppWindow(window);
    Display* display = XOpenDisplay(nullptr);
    const KeyCode key = XKeysymToKeycode(display, XK_a);
    constexpr std::uint8_t kKeyA = 0x41;
    for (auto _ : state) {
        std::atomic<bool> stop{false};
        std::mutex tapsLock;
        std::vector<Clock::time_point> taps; // when each tap was sent
        std::vector<double> delays; // tap to the snapshot that took it, seconds
        std::thread generator([&] {
            const auto start = Clock::now();
            long sent = 0;
            auto nextTap = start + std::chrono::milliseconds(100);
            while (!stop.load()) {
                const auto now = Clock::now();
                const long due = static_cast<long>(std::chrono::duration<double>(now - start).count() * kRate);
                for (; sent < due; ++sent) {
                    XTestFakeMotionEvent(display, -1, 10 + static_cast<int>(sent % 300), 120, CurrentTime);
                }
                if (now >= nextTap) {
                    XTestFakeKeyEvent(display, key, True, CurrentTime);
                    XTestFakeKeyEvent(display, key, False, CurrentTime);
                    std::lock_guard lock(tapsLock);
                    taps.push_back(Clock::now());
                    nextTap += std::chrono::milliseconds(100);
                }
                XFlush(display);
                std::this_thread::sleep_for(std::chrono::microseconds(250));
            }
        });
        std::thread reader([&] {
            std::size_t taken = 0;
            while (!stop.load()) {
                std::uint8_t keys[256];
                orb::platform::PointerState pointer;
                orb::platform::ReadInputSnapshot(keys, pointer);
                const auto now = Clock::now();
                if (keys[kKeyA] != 0) {
                    std::lock_guard lock(tapsLock);
                    if (taken < taps.size()) {
                        delays.push_back(std::chrono::duration<double>(now - taps[taken]).count());
                        taken = taps.size(); // taps merged into one snapshot count once
                    }
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(16));
            }
        });
        timespec cpu0{}, cpu1{};
        ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu0);
        const std::uint64_t handled0 = orb::platform::DispatchedEventCount();
        const auto wall0 = Clock::now();
        while (Clock::now() - wall0 < kRun) {
            orb::DispatchPendingRequest();
            for (int n = 0; n < eventsPerTurn; ++n) {
                if (orb::platform::PumpOneEvent() != orb::platform::PumpResult::Handled) {
                    break;
                }
            }
            orb::platform::SamplePointer();
            orb::platform::RunWindowThreadTasks();
            if (eventsPerTurn == 1) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            } else {
                orb::platform::WaitForWindowWork();
            }
        }
        ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu1);
        const double wall = std::chrono::duration<double>(Clock::now() - wall0).count();
        const double handled = static_cast<double>(orb::platform::DispatchedEventCount() - handled0);
        stop.store(true);
        generator.join();
        reader.join();
        // Whatever the slow loop left queued is not carried into the next run.
        while (orb::platform::PumpOneEvent() == orb::platform::PumpResult::Handled) {
        }
        const double cpu = (cpu1.tv_sec - cpu0.tv_sec) + (cpu1.tv_nsec - cpu0.tv_nsec) / 1e9;
        state.counters["events_per_s"] = handled / wall;
        state.counters["cpu_percent"] = 100.0 * cpu / wall;
        state.counters["worst_delay_ms"] = delays.empty() ? -1 : 1000.0 * *std::max_element(delays.begin(), delays.end());
        state.counters["keys_seen"] = static_cast<double>(delays.size());
        state.SetIterationTime(wall);
    }
    XCloseDisplay(display);
    orb::platform::DestroyAppWindow(window);
    orb::platform::UnmarkWindowThread();
}
BENCHMARK(BM_WindowThreadUnderMotionFlood)->Arg(1)->Arg(4096)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
