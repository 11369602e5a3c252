#pragma once

#include <string>
#include <vector>

#include "GUI/GuiFont.hpp"
#include "GUI/IOrbelScreen.hpp"

namespace orb {

// The frame's console lines, drawn at the top left in the GUI's typeface, white over a one-pixel
// dark shadow, and dropped once drawn.
class CScreen final : public IOrbelScreen {
public:
    void connect(IOrbelSprite* sprites, IOrbelFont* fonts) override;
    bool init() override { return true; }
    void addLine(const std::wstring& text) override { m_lines.push_back(text); }
    void draw(bool force) override;
    void setScale(double scale) override { m_scale = scale; }

private:
    IOrbelSprite* m_sprites = nullptr;
    IOrbelFont* m_fonts = nullptr;
    gui::GuiFont m_font;
    std::vector<std::wstring> m_lines;
    double m_scale = 1.0;
};

} // namespace orb
