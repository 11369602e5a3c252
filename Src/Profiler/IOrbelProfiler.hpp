#pragma once

#include <cstdint>

namespace orb {

class INIReader;
class IOrbelMessageBox;

// What the profiler uses of its neighbours: the settings ("Asset.bEnableWarning") and the
// message box that reports runaway asset churn. Either may be null.
struct ProfilerLinks {
    const INIReader* config = nullptr;
    IOrbelMessageBox* messageBox = nullptr;
};

// Frame rate and the guard against assets created and released in every frame.
class IOrbelProfiler {
public:
    virtual ~IOrbelProfiler() = default;
    virtual void connect(const ProfilerLinks& links) = 0;
    virtual void init() = 0;
    virtual void countFrame() = 0;
    virtual void afterRender() = 0;
    virtual std::int32_t fps() const = 0;
    virtual void assetCreated() = 0;
    virtual void assetReleased() = 0;
    virtual bool checkAssets() = 0;
};

} // namespace orb
