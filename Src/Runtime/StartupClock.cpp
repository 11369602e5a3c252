#include "Runtime/StartupClock.hpp"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>

#include <unistd.h>

#include "Orbel/Log.hpp"

namespace orb {
namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// CPU time of the process so far: where it is close to the wall time, the step computed; where
// it is far below, the step waited (for the display server, the disk, another thread).
double ProcessCpuMilliseconds() {
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

// Milliseconds from the process's start (its exec) to now, from the kernel's record of it.
double SinceProcessStart() {
    std::FILE* stat = std::fopen("/proc/self/stat", "r");
    if (stat == nullptr) {
        return 0;
    }
    char buffer[1024] = {};
    const std::size_t n = std::fread(buffer, 1, sizeof buffer - 1, stat);
    std::fclose(stat);
    buffer[n] = '\0';
    // The fields after the command name, which is in parentheses and may hold spaces.
    const char* rest = std::strrchr(buffer, ')');
    unsigned long long startTicks = 0;
    if (rest == nullptr ||
        std::sscanf(rest + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %*u %*u %*d %*d %*d %*d %*d %*d %llu",
                    &startTicks) != 1) {
        return 0;
    }
    timespec boot{};
    ::clock_gettime(CLOCK_BOOTTIME, &boot);
    const double ticks = static_cast<double>(::sysconf(_SC_CLK_TCK));
    return (boot.tv_sec + boot.tv_nsec / 1e9 - startTicks / ticks) * 1000.0;
}

struct Marks {
    Clock::time_point start;
    Clock::time_point last;
    double lastCpu = 0;
    Marks() {
        const Clock::time_point now = Clock::now();
        start = now - std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double, std::milli>(
                          SinceProcessStart()));
        last = start;
    }
};

Marks& TheMarks() {
    static Marks marks;
    return marks;
}

// Taken while the program loads, before main().
const bool g_marked = (TheMarks(), true);

} // namespace

void StartupClock::step(const wchar_t* name) {
    Marks& marks = TheMarks();
    const Clock::time_point now = Clock::now();
    const double cpu = ProcessCpuMilliseconds();
    Log(LogLevel::Debug, L"起動時間: ", name, L" ", static_cast<int>(Milliseconds(now - marks.last) + 0.5), L" ms (CPU ",
        static_cast<int>(cpu - marks.lastCpu + 0.5), L" ms), 開始から ", static_cast<int>(Milliseconds(now - marks.start) + 0.5),
        L" ms");
    marks.last = now;
    marks.lastCpu = cpu;
}

} // namespace orb
