#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "GUI/TextMetrics.hpp"

namespace orb {

class IOrbelFont;

namespace gui {

// The engine typeface the GUI and the console draw with, at the size a scale asks for; text
// widths are kept, so that a label measured once costs a look-up in later frames.
class GuiFont final : public TextMetrics {
public:
    GuiFont() = default;
    ~GuiFont() override;
    GuiFont(const GuiFont&) = delete;
    GuiFont& operator=(const GuiFont&) = delete;

    void connect(IOrbelFont* fonts) { m_fonts = fonts; }
    // Makes the font of cellSize / 2 when it is another size (first use: the font is made then).
    void useSize(double cellSize);
    std::uint32_t id() const { return m_id; }

    double width(std::wstring_view text) override;
    double height() override;

private:
    void release();

    IOrbelFont* m_fonts = nullptr;
    std::uint32_t m_id = 0;
    std::int32_t m_size = 0;
    bool m_failed = false;
    double m_height = 0.0;
    std::unordered_map<std::wstring, double> m_widths;
    std::wstring m_key;
};

} // namespace gui
} // namespace orb
