#pragma once

#include "Runtime/IOrbelSystem.hpp"

namespace orb {

class CSystem final : public IOrbelSystem {
public:
    CSystem() = default;
    // Logs the end of the engine with the date and time.
    ~CSystem() override;
    bool init() override;
    void exit() override;
    bool update(bool waitKeyMode) override;
    void raiseEvent(std::int32_t flags) override;
    void setExitEvent(std::int32_t flags) override;
    std::int32_t previousEvent() override { return m_previousEvent; }
    void endWindow() override;
    std::int32_t frameCount() override { return m_frameCount; }

    std::int32_t state() const { return m_state; }
    std::int32_t exitEventMask() const { return m_exitEventMask; }
    // Moves the state (start-up sets 1 at its end).
    void setState(std::int32_t state) { m_state = state; }
    // The exit check of the frame step: true when an enabled event ends the program.
    bool checkExit();

private:
    std::int32_t m_exitEventMask = 3;
    std::int32_t m_previousEvent = 0;
    std::int32_t m_frameCount = 0;
    std::int32_t m_state = 0;
};

} // namespace orb
