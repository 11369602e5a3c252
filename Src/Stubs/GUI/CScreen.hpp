#pragma once

#include "Stubs/GUI/IOrbelScreen.hpp"

namespace orb {

// Keeps the frame's lines. Drawing them needs a font, which the engine does not give the
// overlay, so draw only drops the frame's lines.
class CScreen final : public IOrbelScreen {
public:
    bool init() override { return true; }
    void addLine(const std::wstring& text) override { m_lines.push_back(text); }
    void draw(bool) override { m_lines.clear(); }

private:
    std::vector<std::wstring> m_lines;
};

} // namespace orb
