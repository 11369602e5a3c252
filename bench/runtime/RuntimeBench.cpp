// Run on a display (xvfb-run). The start-up benchmark starts the test application in a
// prepared folder and times process start until its first System::Update() has returned
// (the application writes "frame 1" then). The idle benchmark runs the window thread's loop
// turn (request check, one event, pointer sample, hooks, 1 ms sleep) and reports the CPU time
// it uses per second of wall time.
#include "Platform/WindowSystem.hpp"
#include "Runtime/CNotifier.hpp"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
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

static void BM_WindowThreadIdleCpu(benchmark::State& state) {
    orb::platform::MarkWindowThread();
    const bool video = orb::platform::InitVideo();
    void* window = video ? orb::platform::CreateAppWindow("idle", 0, 0, 320, 240, 3) : nullptr;
    for (auto _ : state) {
        timespec cpu0{}, cpu1{};
        ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu0);
        const auto wall0 = std::chrono::steady_clock::now();
        for (int turn = 0; turn < 1000; ++turn) { // about one second of idle loop
            orb::DispatchPendingRequest();
            orb::platform::PumpOneEvent();
            orb::platform::SamplePointer();
            orb::platform::RunWindowThreadTasks();
            orb::platform::WindowThreadHooks::runAll();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu1);
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
        const double cpu = (cpu1.tv_sec - cpu0.tv_sec) + (cpu1.tv_nsec - cpu0.tv_nsec) / 1e9;
        state.counters["cpu_percent"] = 100.0 * cpu / wall;
        state.counters["turns_per_s"] = 1000.0 / wall;
        state.SetIterationTime(wall);
    }
    if (window != nullptr) {
        orb::platform::DestroyAppWindow(window);
    }
    orb::platform::UnmarkWindowThread();
}
BENCHMARK(BM_WindowThreadIdleCpu)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
