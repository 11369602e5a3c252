/*
 * Lays out the tool panel anew each frame and turns the user's input into a PanelRequests value.
 * show() reads the current state from PanelFacts and changes none of it: the caller has to apply
 * the requests, and the facts of a later frame then show the result. Labels and widget names come
 * from one static Words object, while the zoom and colour texts are cached in the panel and remade
 * when their values change. show() also stores the panel's width for drawColumn(), so it has to
 * run first.
 */
#include "ToolPanel.hpp"

#include "Palette.hpp"
#include "Pen.hpp"
#include "RecentColours.hpp"
#include "StatusLine.hpp"

#include "Orbel/GUI.hpp"
#include "Orbel/Graphics.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

namespace tessel {

namespace {

// Swatches of the palette and of the recent colours, in points: eight fit on a line.
constexpr orb::Vec2 SwatchSize{18.0, 18.0};
constexpr orb::Vec2 CurrentSwatchSize{40.0, 24.0};
constexpr std::size_t SwatchesPerLine = 8;
constexpr std::int32_t MaxAlpha = 255;
constexpr Tool Tools[] = {Tool::Pen, Tool::Eraser, Tool::Fill, Tool::Picker};

// Alpha comes last: red 255, green 128, blue 0, alpha 255 gives "#FF8000FF", nine characters and
// the terminator in a buffer of 16.
std::wstring HexText(orb::Color colour) {
    wchar_t text[16];
    std::swprintf(text, 16, L"#%02X%02X%02X%02X", unsigned{colour.r}, unsigned{colour.g}, unsigned{colour.b},
                  unsigned{colour.a});
    return text;
}

// "palette0", "palette1", ...
template <std::size_t N>
std::array<std::wstring, N> Numbered(const wchar_t* stem) {
    std::array<std::wstring, N> names;
    for (std::size_t i = 0; i < N; ++i) {
        names[i] = stem + std::to_wstring(i);
    }
    return names;
}

// The panel's texts and widget names, made once: the panel is laid out every frame, and an idle
// frame should cost little more than the comparison that finds it unchanged.
struct Words {
    std::array<std::wstring, std::size(Tools)> toolLabels;
    // The array sizes follow Tools, Palette and Capacity, so an added entry gets its name without
    // a change here.
    std::array<std::wstring, std::size(Tools)> toolNames = Numbered<std::size(Tools)>(L"tool");
    std::array<std::wstring, Palette.size()> paletteNames = Numbered<Palette.size()>(L"palette");
    std::array<std::wstring, RecentColours::Capacity> recentNames = Numbered<RecentColours::Capacity>(L"recent");
    std::wstring panel = ToolPanel::Id;
    std::wstring panelName = L"tool-panel";
    std::wstring penSizeLabel = L"太さ";
    std::wstring penSize = L"pen-size";
    std::wstring zoomOutLabel = L"−";
    std::wstring zoomOut = L"zoom-out";
    std::wstring zoomInLabel = L"+";
    std::wstring zoomIn = L"zoom-in";
    std::wstring currentColour = L"current-colour";
    std::wstring alphaLabel = L"不透明";
    std::wstring alpha = L"alpha";
    std::wstring colourDialogLabel = L"色の設定… (Ctrl+C)";
    std::wstring colourDialog = L"colour-dialog";
    std::wstring recentLabel = L"最近の色";
    // Stays empty: the label of the sliders, whose captions are separate texts in front of them.
    std::wstring none;

    Words() {
        for (std::size_t i = 0; i < std::size(Tools); ++i) {
            toolLabels[i] = ToolName(Tools[i]);
        }
    }
};

const Words& TheWords() {
    static const Words words;
    return words;
}

void ToolButtons(Tool current, PanelRequests& requests, WidgetPlaces& places) {
    const Words& words = TheWords();
    // A local copy for the radio buttons; the choice leaves this function through requests.tool
    // and not through this variable.
    std::int32_t selected = static_cast<std::int32_t>(current);
    for (std::size_t i = 0; i < std::size(Tools); ++i) {
        if (orb::GUI::RadioButton(words.toolLabels[i], selected, static_cast<std::int32_t>(Tools[i]),
                                  words.toolNames[i])) {
            requests.tool = Tools[i];
        }
        // noteLast() is given only a name, so it has to follow its widget before the next one is
        // laid out.
        places.noteLast(words.toolNames[i]);
        // Two buttons to a line: the line ends after indices 1 and 3. An odd number of tools would
        // leave the last line open.
        if (i % 2 == 1) {
            orb::GUI::NewLine();
        }
    }
}

// A line of swatches per eight colours; a click asks for that colour (alpha included).
void Swatches(const std::wstring* names, const orb::Color* colours, std::size_t count, orb::Color current,
              PanelRequests& requests, WidgetPlaces& places) {
    for (std::size_t i = 0; i < count; ++i) {
        // Breaks come before swatches 8, 16 and so on, and the last line is closed after the loop,
        // so a full line of eight leaves no blank line behind it.
        if (i > 0 && i % SwatchesPerLine == 0) {
            orb::GUI::NewLine();
        }
        if (orb::GUI::Texture(colours[i], SwatchSize, colours[i] == current, names[i])) {
            requests.colour = colours[i];
        }
        places.noteLast(names[i]);
    }
    orb::GUI::NewLine();
}

} // namespace

PanelRequests ToolPanel::show(const PanelFacts& facts) {
    const Words& words = TheWords();
    PanelRequests requests;
    m_places.beginFrame();
    orb::GUI::BeginPanel(words.panel, orb::Point{0, 0});
    // Disabled widgets are still laid out and their places noted, so the panel keeps its shape;
    // the two End calls close in reverse order.
    orb::GUI::BeginDisabled(facts.disabled);

    ToolButtons(facts.tool, requests, m_places);

    orb::GUI::Text(words.penSizeLabel);
    // The slider moves a copy; unless the caller applies the request, the next frame starts from
    // the old size again.
    std::int32_t size = facts.penSize;
    if (orb::GUI::Slider(words.none, size, Pen::MinSize, Pen::MaxSize, words.penSize)) {
        requests.penSize = size;
    }
    m_places.noteLast(words.penSize);
    orb::GUI::NewLine();

    if (orb::GUI::Button(words.zoomOutLabel, words.zoomOut)) {
        requests.zoomOut = 1;
    }
    m_places.noteLast(words.zoomOut);
    if (orb::GUI::Button(words.zoomInLabel, words.zoomIn)) {
        requests.zoomIn = 1;
    }
    m_places.noteLast(words.zoomIn);
    // The test for an empty text covers the first frame, when the zoom may equal the initial
    // m_shownZoom although no text has been made.
    if (facts.zoom != m_shownZoom || m_zoomText.empty()) {
        m_shownZoom = facts.zoom;
        m_zoomText = L"倍率 " + ZoomText(facts.zoom);
    }
    orb::GUI::Text(m_zoomText);
    orb::GUI::NewLine();
    orb::GUI::HorizontalRule();

    if (!(facts.colour == m_shownColour) || m_colourText.empty()) {
        m_shownColour = facts.colour;
        m_colourText = HexText(facts.colour);
    }
    orb::GUI::Texture(facts.colour, CurrentSwatchSize, false, words.currentColour);
    orb::GUI::Text(m_colourText);
    orb::GUI::NewLine();
    orb::GUI::Text(words.alphaLabel);
    std::int32_t alpha = facts.colour.a;
    if (orb::GUI::Slider(words.none, alpha, 0, MaxAlpha, words.alpha)) {
        // Starts from the whole current colour so that red, green and blue are kept; the slider's
        // range of 0 to 255 fits the cast.
        orb::Color colour = facts.colour;
        colour.a = static_cast<std::uint8_t>(alpha);
        requests.colour = colour;
    }
    m_places.noteLast(words.alpha);
    orb::GUI::NewLine();
    if (orb::GUI::Button(words.colourDialogLabel, words.colourDialog)) {
        requests.colourDialog = true;
    }
    m_places.noteLast(words.colourDialog);
    orb::GUI::NewLine();
    orb::GUI::HorizontalRule();

    // A swatch clicked here replaces a colour the alpha slider asked for earlier in the frame,
    // since both write requests.colour.
    Swatches(words.paletteNames.data(), Palette.data(), Palette.size(), facts.colour, requests, m_places);
    orb::GUI::Text(words.recentLabel);
    orb::GUI::NewLine();
    // There are names for Capacity colours only, so a longer list is cut: of 10 colours, 8 would
    // be shown.
    const std::size_t recent = std::min(facts.recentColours.size(), words.recentNames.size());
    Swatches(words.recentNames.data(), facts.recentColours.data(), recent, facts.colour, requests, m_places);

    orb::GUI::EndDisabled();
    orb::GUI::EndPanel();
    // Read after EndPanel(), when every widget of this frame has been laid out.
    m_width = orb::GUI::PanelRect(words.panel).w;
    m_places.notePanel(words.panelName, words.panel);
    return requests;
}

void ToolPanel::drawColumn(std::int32_t bottom) const {
    if (m_width <= 0 || bottom <= 0) {
        return;
    }
    const double w = m_width;
    const double h = bottom;
    orb::Graphics2D::DrawRect(orb::RectF{0.0, 0.0, w, h}, ColumnColour);
    // The edge is the column's own last pixel: at a width of 180 it covers x from 179 to 180, so
    // the column grows no wider.
    orb::Graphics2D::DrawRect(orb::RectF{w - 1.0, 0.0, 1.0, h}, ColumnEdge);
}

} // namespace tessel
