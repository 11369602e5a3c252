#pragma once

#include <cstdint>
#include <string>

namespace orb {

class IOrbelSprite;
class IOrbelFont;

namespace gui {

class DrawList;

// Lists the GUI's drawing into the 2D batch: untransformed, blended by alpha, over whatever the
// program drew, and leaves the batch's state as the program had it.
class GuiPainter {
public:
    void paint(const DrawList& list, IOrbelSprite& sprites, IOrbelFont* fonts, std::uint32_t font);

private:
    std::wstring m_text;
};

// Sets the 2D batch up for the GUI's drawing (saving the program's state); restore with
// IOrbelSprite::restoreState.
void PrepareBatch(IOrbelSprite& sprites);

} // namespace gui
} // namespace orb
