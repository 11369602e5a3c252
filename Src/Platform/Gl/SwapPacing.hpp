#pragma once

// When presentation waits for the display, and how (GL headers are not needed here).

#include <algorithm>
#include <chrono>
#include <thread>

namespace orb::platform {

// Presentation waits for the display through the swap interval where the driver honours it.
// Whether it does is measured once, over the first swaps: where it is honoured, swaps return
// about one refresh period apart (or more, when frames take longer). Where it does not (virtual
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
        // The first swaps may wait for the window to be mapped, or return at once while the
        // driver's queue of frames fills; the spacing of the later ones counts, on average.
        if (m_swaps >= SkippedSwaps) {
            m_measured += now - m_lastSwap;
        }
        m_lastSwap = now;
        if (++m_swaps == SkippedSwaps + MeasuredSwaps) {
            decide(m_measured / MeasuredSwaps >= period() / 2);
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
    static constexpr int SkippedSwaps = 3;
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
    std::chrono::steady_clock::duration m_measured{};
    std::chrono::steady_clock::time_point m_epoch;
};

} // namespace orb::platform
