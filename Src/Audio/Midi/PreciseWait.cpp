#include "Audio/Midi/PreciseWait.hpp"

#include <algorithm>
#include <cmath>
#include <thread>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#ifdef __linux__
#include <pthread.h>
#include <sched.h>
#include <sys/prctl.h>
#endif

namespace orb {

namespace {

inline void CpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
    _mm_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
}

std::chrono::nanoseconds FromMilliseconds(double ms) {
    return std::chrono::nanoseconds(static_cast<std::int64_t>(ms * 1e6));
}

double ToMilliseconds(std::chrono::nanoseconds duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

} // namespace

bool PreciseWait::wait(double ms, const std::function<bool()>& stop, double* left) {
    // Not a number and non-positive times are no wait; a day caps anything longer.
    if (!(ms > 0.0)) {
        return true;
    }
    return waitUntil(Clock::now() + FromMilliseconds(std::fmin(ms, 86400000.0)), stop, left);
}

bool PreciseWait::waitUntil(Clock::time_point target, const std::function<bool()>& stop, double* left) {
    auto interrupted = [&] {
        if (left) {
            *left = std::fmax(0.0, ToMilliseconds(target - Clock::now()));
        }
        return false;
    };
    if (ToMilliseconds(target - Clock::now()) >= m_tuning.sleepThresholdMs) {
        const Clock::time_point wakeAt = target - FromMilliseconds(m_tuning.spinMarginMs);
        std::unique_lock lock(m_mutex);
        if (m_changed.wait_until(lock, wakeAt, stop)) {
            return interrupted();
        }
    }
    for (;;) {
        if (stop()) {
            return interrupted();
        }
        if (Clock::now() >= target) {
            return true;
        }
        for (int i = 0; i < m_tuning.spinPauses; ++i) {
            CpuRelax();
        }
        if (m_tuning.yieldWhileSpinning) {
            std::this_thread::yield();
        }
    }
}

void PreciseWait::prepareCurrentThread() const {
#ifdef __linux__
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL); // wake from sleeps as exactly as the kernel can
    if (m_tuning.realtimeThread) {
        // A low real-time priority: above every ordinary thread, below the system's own.
        sched_param param{};
        param.sched_priority = std::max(sched_get_priority_min(SCHED_FIFO), 10);
        pthread_setschedparam(pthread_self(), SCHED_FIFO, &param); // refused without the right: fine
    }
#endif
}

void PreciseWait::block(const std::function<bool()>& ready) {
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, ready);
}

void PreciseWait::wake() {
    // Taking the lock orders the caller's change before any check that is about to sleep.
    { std::lock_guard lock(m_mutex); }
    m_changed.notify_all();
}

} // namespace orb
