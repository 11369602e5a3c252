#pragma once

// Frames that would show exactly what is already on screen are not drawn or presented; the
// frame step still returns at the display's pace, so applications see no difference.

#include <array>
#include <chrono>
#include <cstdint>

#include "Orbel/Graphics.hpp"

namespace orb {

// Everything besides the 2D batch's recording that decides what a frame shows.
struct FrameInputs {
    std::uint64_t textureEpoch = 0; // any texture made, refilled or released
    std::uint64_t windowEpoch = 0;  // the window exposed, shown, resized or moved
    std::array<double, 4> mainClearColor{};
    Size size;
    std::uint32_t sampleCount = 1;
    friend bool operator==(const FrameInputs&, const FrameInputs&) = default;
};

class UnchangedFrames {
public:
    using Clock = std::chrono::steady_clock;

    // Whether a frame with these inputs, whose batch repeats the last drawn one, may stay undrawn.
    bool canSkip(const FrameInputs& inputs) const { return m_known && inputs == m_drawn; }
    // The frame with these inputs has been drawn and presented.
    void presented(const FrameInputs& inputs, Clock::time_point when);
    // The screen may not show the last drawn frame (a failed or hidden present, new targets).
    void forget() { m_known = false; }
    // A skipped frame ends one frame period after the previous one ended.
    void waitForTurn();

    // Frame period: the shortest of the recent intervals between presents (the display's
    // pace when presents wait for it), within 1/240 s and 1/30 s; 1/60 s until measured.
    Clock::duration period() const;
    std::uint64_t presentedCount() const { return m_presentedCount; }
    std::uint64_t skippedCount() const { return m_skippedCount; }

private:
    bool m_known = false;
    FrameInputs m_drawn;
    Clock::time_point m_lastFrameEnd{};
    Clock::time_point m_lastPresent{};
    std::array<Clock::duration, 16> m_intervals{};
    std::size_t m_intervalCount = 0;
    std::size_t m_nextInterval = 0;
    std::uint64_t m_presentedCount = 0;
    std::uint64_t m_skippedCount = 0;
};

} // namespace orb
