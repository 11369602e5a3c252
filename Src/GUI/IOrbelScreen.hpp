#pragma once

#include <string>

namespace orb {

class IOrbelSprite;
class IOrbelFont;

// The per-frame text console at the top left of the window.
class IOrbelScreen {
public:
    virtual ~IOrbelScreen() = default;
    // The batch and fonts it draws with (handed over at start-up; without them nothing is drawn).
    virtual void connect(IOrbelSprite* /*sprites*/, IOrbelFont* /*fonts*/) {}
    virtual bool init() = 0;
    // Adds a line for this frame.
    virtual void addLine(const std::wstring& text) = 0;
    // Draws this frame's lines (force: even when the overlay is hidden) and clears them.
    virtual void draw(bool force) = 0;
    // Client pixels per point, as the GUI uses.
    virtual void setScale(double /*scale*/) {}
};

} // namespace orb
