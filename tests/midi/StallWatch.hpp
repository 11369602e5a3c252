#pragma once

// Notices when the machine stops running threads on time: on every processor a thread of a
// real-time priority (where the process may take one) sleeps a millisecond at a time and keeps
// every interval in which it woke up more than a few milliseconds late. On a shared virtual machine
// whole processors are held back now and then (100 ms at a time on the one these tests were
// written on); audio rendered in real time cannot keep its timing through such a stop.

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace midi_test {

class StallWatch {
public:
    using Clock = std::chrono::steady_clock;
    struct Stall {
        Clock::time_point begin; // when the late sleep began
        Clock::time_point end; // when it ended
    };

    explicit StallWatch(std::chrono::microseconds late = std::chrono::milliseconds(4));
    ~StallWatch();
    StallWatch(const StallWatch&) = delete;
    StallWatch& operator=(const StallWatch&) = delete;

    std::vector<Stall> stalls() const;
    // Whether `moment` lies in a stall widened by `before` and `after`.
    bool stalledAround(Clock::time_point moment, std::chrono::milliseconds before, std::chrono::milliseconds after) const;

private:
    void run(int cpu);

    std::chrono::microseconds m_late;
    std::atomic<bool> m_running{true};
    mutable std::mutex m_mutex;
    std::vector<Stall> m_stalls;
    std::vector<std::thread> m_threads;
};

} // namespace midi_test
