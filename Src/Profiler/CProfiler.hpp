#pragma once

#include "Profiler/IOrbelProfiler.hpp"

#include <array>
#include <cstdint>
#include <functional>

namespace orb {

class CProfiler final : public IOrbelProfiler {
public:
    static constexpr int HistoryFrames = 30;

    // The millisecond counter; replaceable so tests can step time by hand.
    using Clock = std::function<std::uint32_t()>;

    CProfiler();
    explicit CProfiler(Clock clock);

    void connect(const ProfilerLinks& links) override { m_links = links; }
    void init() override;
    void countFrame() override;
    void afterRender() override;
    std::int32_t fps() const override;
    void assetCreated() override;
    void assetReleased() override;
    bool checkAssets() override;

    void setWarningEnabled(bool enabled) { m_warningEnabled = enabled; }

private:
    Clock m_clock;
    ProfilerLinks m_links;
    std::int32_t m_framesThisSecond = 1;
    std::int32_t m_framesPerSecond = 0;
    std::uint32_t m_periodStart = 0;
    bool m_warningEnabled = true;
    std::array<std::int32_t, HistoryFrames> m_creations{};
    std::array<std::int32_t, HistoryFrames> m_releases{};
};

// Milliseconds since an arbitrary start, wrapping like a 32-bit tick counter.
std::uint32_t MillisecondTicks();

} // namespace orb
