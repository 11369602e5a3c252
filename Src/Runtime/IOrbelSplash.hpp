#pragma once

#include <cstdint>

namespace orb {

// The splash window shown while the engine starts.
class IOrbelSplash {
public:
    // Closes the splash if it is shown.
    virtual ~IOrbelSplash() = default;
    // Loads the picture and shows the window at opacity 20; true when it is showing.
    virtual bool show() = 0;
    // Redraws at a constant opacity (0..255), handles at most one waiting window event, then
    // sleeps for the delay. Nothing when no splash is shown.
    virtual void setOpacity(std::int32_t delayMilliseconds, std::int32_t opacity) = 0;
    // Removes the window at once. Nothing when no splash is shown.
    virtual void close() = 0;
};

} // namespace orb
