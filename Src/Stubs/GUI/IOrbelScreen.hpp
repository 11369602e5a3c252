#pragma once

#include <string>
#include <vector>

namespace orb {

// The per-frame text console at the top left of the window.
class IOrbelScreen {
public:
    virtual ~IOrbelScreen() = default;
    virtual bool init() = 0;
    // Adds a line for this frame.
    virtual void addLine(const std::wstring& text) = 0;
    // Draws this frame's lines (force: even when the overlay is hidden) and clears them.
    virtual void draw(bool force) = 0;
};

} // namespace orb
