#include "ToolPanel.hpp"

#include "Palette.hpp"
#include "Pen.hpp"
#include "StatusLine.hpp"

#include "Orbel/GUI.hpp"
#include "Orbel/Graphics.hpp"

#include <cstdio>
#include <string>

namespace tessel {

namespace {

// Swatches of the palette and of the recent colours, in points: eight fit on a line.
constexpr orb::Vec2 SwatchSize{18.0, 18.0};
constexpr orb::Vec2 CurrentSwatchSize{40.0, 24.0};
constexpr std::size_t SwatchesPerLine = 8;
constexpr std::int32_t MaxAlpha = 255;

std::wstring HexText(orb::Color colour) {
    wchar_t text[16];
    std::swprintf(text, 16, L"#%02X%02X%02X%02X", unsigned{colour.r}, unsigned{colour.g}, unsigned{colour.b},
                  unsigned{colour.a});
    return text;
}

void ToolButtons(Tool current, PanelRequests& requests, WidgetPlaces& places) {
    const Tool tools[] = {Tool::Pen, Tool::Eraser, Tool::Fill, Tool::Picker};
    std::int32_t selected = static_cast<std::int32_t>(current);
    for (std::size_t i = 0; i < std::size(tools); ++i) {
        const std::int32_t value = static_cast<std::int32_t>(tools[i]);
        if (orb::GUI::RadioButton(ToolName(tools[i]), selected, value, L"tool" + std::to_wstring(value))) {
            requests.tool = tools[i];
        }
        places.noteLast(L"tool" + std::to_wstring(value));
        if (i % 2 == 1) {
            orb::GUI::NewLine();
        }
    }
}

// A line of swatches per eight colours; a click asks for that colour (alpha included).
void Swatches(const wchar_t* name, const orb::Color* colours, std::size_t count, orb::Color current,
              PanelRequests& requests, WidgetPlaces& places) {
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0 && i % SwatchesPerLine == 0) {
            orb::GUI::NewLine();
        }
        const std::wstring id = name + std::to_wstring(i);
        if (orb::GUI::Texture(colours[i], SwatchSize, colours[i] == current, id)) {
            requests.colour = colours[i];
        }
        places.noteLast(id);
    }
    orb::GUI::NewLine();
}

} // namespace

PanelRequests ToolPanel::show(const PanelFacts& facts) {
    PanelRequests requests;
    orb::GUI::BeginPanel(Id, orb::Point{0, 0});
    orb::GUI::BeginDisabled(facts.disabled);

    ToolButtons(facts.tool, requests, m_places);

    orb::GUI::Text(L"太さ");
    std::int32_t size = facts.penSize;
    if (orb::GUI::Slider(L"", size, Pen::MinSize, Pen::MaxSize, L"pen-size")) {
        requests.penSize = size;
    }
    m_places.noteLast(L"pen-size");
    orb::GUI::NewLine();

    if (orb::GUI::Button(L"−", L"zoom-out")) {
        requests.zoomOut = 1;
    }
    m_places.noteLast(L"zoom-out");
    if (orb::GUI::Button(L"+", L"zoom-in")) {
        requests.zoomIn = 1;
    }
    m_places.noteLast(L"zoom-in");
    orb::GUI::Text(L"倍率 " + ZoomText(facts.zoom));
    orb::GUI::NewLine();
    orb::GUI::HorizontalRule();

    orb::GUI::Texture(facts.colour, CurrentSwatchSize, false, L"current-colour");
    orb::GUI::Text(HexText(facts.colour));
    orb::GUI::NewLine();
    orb::GUI::Text(L"不透明");
    std::int32_t alpha = facts.colour.a;
    if (orb::GUI::Slider(L"", alpha, 0, MaxAlpha, L"alpha")) {
        orb::Color colour = facts.colour;
        colour.a = static_cast<std::uint8_t>(alpha);
        requests.colour = colour;
    }
    m_places.noteLast(L"alpha");
    orb::GUI::NewLine();
    if (orb::GUI::Button(L"色の設定… (Ctrl+C)", L"colour-dialog")) {
        requests.colourDialog = true;
    }
    m_places.noteLast(L"colour-dialog");
    orb::GUI::NewLine();
    orb::GUI::HorizontalRule();

    Swatches(L"palette", Palette.data(), Palette.size(), facts.colour, requests, m_places);
    orb::GUI::Text(L"最近の色");
    orb::GUI::NewLine();
    Swatches(L"recent", facts.recentColours.data(), facts.recentColours.size(), facts.colour, requests, m_places);

    orb::GUI::EndDisabled();
    orb::GUI::EndPanel();
    m_width = orb::GUI::PanelRect(Id).w;
    m_places.notePanel(L"tool-panel", Id);
    return requests;
}

void ToolPanel::drawColumn(std::int32_t bottom) const {
    if (m_width <= 0 || bottom <= 0) {
        return;
    }
    const double w = m_width;
    const double h = bottom;
    orb::Graphics2D::DrawRect(orb::RectF{0.0, 0.0, w, h}, ColumnColour);
    orb::Graphics2D::DrawRect(orb::RectF{w - 1.0, 0.0, 1.0, h}, ColumnEdge);
}

} // namespace tessel
