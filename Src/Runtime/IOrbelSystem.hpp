#pragma once

#include <cstdint>

namespace orb {

// Engine initialisation, the frame step and the exit events.
class IOrbelSystem {
public:
    virtual ~IOrbelSystem() = default;
    virtual bool init() = 0;
    virtual void exit() = 0;
    virtual bool update(bool waitKeyMode) = 0;
    virtual void raiseEvent(std::int32_t flags) = 0;
    virtual void setExitEvent(std::int32_t flags) = 0;
    virtual std::int32_t previousEvent() = 0;
    virtual void endWindow() = 0;
    virtual std::int32_t frameCount() = 0;
};

} // namespace orb
