/*
 * Starts one thread per reported processor; each asks to be pinned there at real-time priority and
 * logs its overlong sleeps in one list under a mutex, which both queries lock as well.
 */
#include "StallWatch.hpp"

#include <algorithm>

#include <pthread.h>
#include <sched.h>

namespace midi_test {

StallWatch::StallWatch(std::chrono::microseconds late) : m_late(late) {
    // hardware_concurrency may return 0 when the count is unknown; one watch starts even then.
    const unsigned cpus = std::max(1u, std::thread::hardware_concurrency());
    for (unsigned cpu = 0; cpu < cpus; ++cpu) {
        m_threads.emplace_back(&StallWatch::run, this, static_cast<int>(cpu));
    }
}

StallWatch::~StallWatch() {
    // Cleared before the joins, which would otherwise wait for loops that do not end.
    m_running = false;
    for (std::thread& thread : m_threads) {
        thread.join();
    }
}

void StallWatch::run(int cpu) {
    // A processor held back stops only the threads on it: one watch on each.
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(cpu, &set);
    pthread_setaffinity_np(pthread_self(), sizeof set, &set);
    // Above the playback thread and FluidSynth's audio thread, where the system allows it.
    sched_param param{};
    param.sched_priority = 20;
    // The result is ignored: when refused, the thread watches on at its ordinary priority.
    pthread_setschedparam(pthread_self(), SCHED_FIFO, &param);
    while (m_running) {
        const Clock::time_point begin = Clock::now();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const Clock::time_point end = Clock::now();
        // With 4 ms for m_late, a sleep is logged once it takes more than 5 ms.
        if (end - begin > std::chrono::milliseconds(1) + m_late) {
            std::lock_guard lock(m_mutex);
            m_stalls.push_back({begin, end});
        }
    }
}

std::vector<StallWatch::Stall> StallWatch::stalls() const {
    std::lock_guard lock(m_mutex);
    return m_stalls;
}

bool StallWatch::stalledAround(Clock::time_point moment, std::chrono::milliseconds before,
                               std::chrono::milliseconds after) const {
    std::lock_guard lock(m_mutex);
    for (const Stall& stall : m_stalls) {
        if (moment >= stall.begin - before && moment <= stall.end + after) {
            return true;
        }
    }
    return false;
}

} // namespace midi_test
