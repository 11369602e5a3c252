/*
 * Paces skipped frames by the rhythm of real presents. Presenting records intervals, from which
 * the period is estimated, and waiting for a turn moves the frame end forward by that period.
 */
#include "Graphics/UnchangedFrames.hpp"

#include <algorithm>
#include <thread>

namespace orb {
namespace {

using namespace std::chrono;

constexpr auto ShortestPeriod = duration_cast<steady_clock::duration>(duration<double>(1.0 / 240.0));
constexpr auto LongestPeriod = duration_cast<steady_clock::duration>(duration<double>(1.0 / 30.0));
constexpr auto DefaultPeriod = duration_cast<steady_clock::duration>(duration<double>(1.0 / 60.0));

} // namespace

void UnchangedFrames::presented(const FrameInputs& inputs, Clock::time_point when) {
    // waitForTurn moves m_lastFrameEnd past m_lastPresent, which is how skipped frames show here.
    if (m_presentedCount > 0 && m_lastPresent < m_lastFrameEnd) {
        // Skipped frames came between: the interval says nothing about the display.
    } else if (m_presentedCount > 0) {
        m_intervals[m_nextInterval] = when - m_lastPresent;
        m_nextInterval = (m_nextInterval + 1) % m_intervals.size();
        m_intervalCount = std::min(m_intervalCount + 1, m_intervals.size());
    }
    m_drawn = inputs;
    m_known = true;
    m_lastPresent = when;
    m_lastFrameEnd = when;
    ++m_presentedCount;
}

UnchangedFrames::Clock::duration UnchangedFrames::period() const {
    if (m_intervalCount == 0) {
        return DefaultPeriod;
    }
    // The ring fills from index 0, so the first m_intervalCount entries are the measured ones.
    const auto shortest = *std::min_element(m_intervals.begin(), m_intervals.begin() + m_intervalCount);
    return std::clamp(shortest, ShortestPeriod, LongestPeriod);
}

void UnchangedFrames::waitForTurn() {
    const Clock::time_point due = m_lastFrameEnd + period();
    const Clock::time_point now = Clock::now();
    if (due > now) {
        std::this_thread::sleep_until(due);
        // Using the due time, not the wake-up time, keeps oversleeping from adding up. A late
        // frame restarts from now, so no burst of catching up follows.
        m_lastFrameEnd = due;
    } else {
        m_lastFrameEnd = now;
    }
    ++m_skippedCount;
}

} // namespace orb
