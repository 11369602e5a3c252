#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

namespace orb {

// How a precise wait divides its time between sleeping and spinning.
struct PreciseWaitTuning {
    // Waits at least this long sleep first; shorter ones only spin.
    double sleepThresholdMs = 0.5;
    // The sleep ends this long before the target; the rest is spun.
    double spinMarginMs = 0.3;
    // Pause instructions per turn of the spin, between two looks at the clock.
    int spinPauses = 64;
    // Whether every turn of the spin also offers the processor to other threads.
    bool yieldWhileSpinning = false;
    // Whether the waiting thread asks to be scheduled before ordinary threads (granted only
    // where the process may do so; otherwise it keeps its priority).
    bool realtimeThread = true;
};

// A wait that sleeps most of the time and spins the last part for precision, and that any
// other thread can cut short: the condition given to a wait is checked whenever `wake` is
// called and at every turn of the spin. The same object blocks a thread until a condition
// holds (suspension without polling).
class PreciseWait {
public:
    using Clock = std::chrono::steady_clock;

    explicit PreciseWait(PreciseWaitTuning tuning = {}) : m_tuning(tuning) {}

    // Waits `ms` milliseconds (nothing when ms <= 0). Returns true when the whole time has
    // passed, false when `stop` turned true first; then `left` gets the milliseconds left.
    bool wait(double ms, const std::function<bool()>& stop, double* left = nullptr);

    // Waits until the moment given; the same rules as above.
    bool waitUntil(Clock::time_point target, const std::function<bool()>& stop, double* left = nullptr);

    // Prepares the calling thread for precise waits: the finest timer slack and, when the
    // tuning asks for it and the system allows it, a real-time priority.
    void prepareCurrentThread() const;

    // Blocks until `ready` holds.
    void block(const std::function<bool()>& ready);

    // Makes every waiting or blocked thread check its condition again. Call it after
    // changing anything those conditions read.
    void wake();

    const PreciseWaitTuning& tuning() const { return m_tuning; }

private:
    PreciseWaitTuning m_tuning;
    std::mutex m_mutex;
    std::condition_variable m_changed;
};

} // namespace orb
