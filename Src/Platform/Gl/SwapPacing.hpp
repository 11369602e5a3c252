#pragma once

// When presentation waits for the display, and how (GL headers are not needed here).

#include <algorithm>
#include <chrono>
#include <thread>

namespace orb::platform {

// Presentation waits for the display through the swap interval where the driver honours it.
// Whether it does is measured once, over the first swaps: a driver that honours it never lets
// two swaps return much closer together than one refresh period. Where it does not (virtual
// displays, drivers that ignore the request) a timer paces the frames at the display's rate.
class SwapPacing {
public:
    bool swapIntervalSet = false;
    int refreshHz = 60;

    // Called after every swap with the time it returned.
    void noteSwap(std::chrono::steady_clock::time_point now) {
        if (m_decided) {
            return;
        }
        if (!swapIntervalSet) {
            decide(false);
            return;
        }
        // The first swaps may wait for the window to be mapped; the spacing of the later ones counts.
        if (m_swaps > 1) {
            m_shortest = std::min(m_shortest, now - m_lastSwap);
        }
        m_lastSwap = now;
        if (++m_swaps > MeasuredSwaps + 1) {
            decide(m_shortest >= period() / 2);
        }
    }

    bool swapIntervalHonoured() const { return m_decided && m_honoured; }

    // The next refresh tick after now, counted from the first tick (so frames do not drift).
    std::chrono::steady_clock::time_point nextTick(std::chrono::steady_clock::time_point now) {
        const auto tick = period();
        if (m_epoch == std::chrono::steady_clock::time_point{}) {
            m_epoch = now;
        }
        return m_epoch + ((now - m_epoch) / tick + 1) * tick;
    }

    void waitForNextTick(std::chrono::steady_clock::time_point now) { std::this_thread::sleep_until(nextTick(now)); }

private:
    static constexpr int MeasuredSwaps = 6;

    std::chrono::steady_clock::duration period() const {
        using namespace std::chrono;
        return duration_cast<steady_clock::duration>(duration<double>(1.0 / std::max(1, refreshHz)));
    }

    void decide(bool honoured) {
        m_decided = true;
        m_honoured = honoured;
    }

    bool m_decided = false;
    bool m_honoured = false;
    int m_swaps = 0;
    std::chrono::steady_clock::time_point m_lastSwap;
    std::chrono::steady_clock::duration m_shortest = std::chrono::steady_clock::duration::max();
    std::chrono::steady_clock::time_point m_epoch;
};

} // namespace orb::platform
