#pragma once

namespace orb {

// The clipboard. Holds the window it works for.
class IOrbelClipboard {
public:
    virtual ~IOrbelClipboard() = default;
    virtual void setWindow(void* window) = 0;
    virtual void* window() const = 0;
};

} // namespace orb
