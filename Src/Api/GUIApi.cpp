/*
 * Gives programs free functions for the engine's GUI and its on-screen console. Each GUI call
 * fetches the service through Gui() and forwards to it; without one, widgets report false,
 * rectangles come back empty and commands do nothing. Widgets that edit a value take the caller's
 * variable by reference and hand it on, so no widget state is kept here.
 */
#include "Orbel/GUI.hpp"

#include <cmath>

#include "GUI/IOrbelGUI.hpp"
#include "GUI/IOrbelScreen.hpp"
#include "Orbel/Texture.hpp"
#include "Runtime/OrbelEngine.hpp"

namespace orb {

namespace {

IOrbelGUI* Gui() { return OrbelEngine::GetGUI(); }

// The whole pixels a rectangle touches.
Rect Covering(const RectF& r) {
    // Floor and not a plain cast, which would round negative coordinates toward zero: -0.5 has to
    // become -1 to cover the pixel it touches.
    const auto left = static_cast<std::int32_t>(std::floor(r.x));
    const auto top = static_cast<std::int32_t>(std::floor(r.y));
    // The size comes from the rounded edges, not from r.w: x = 1.5 with w = 2 spans 1.5 to 3.5, so
    // left is 1, the right edge is 4 and the width is 3, where rounding w alone would give 2.
    return Rect{left, top, static_cast<std::int32_t>(std::ceil(r.x + r.w)) - left,
                static_cast<std::int32_t>(std::ceil(r.y + r.h)) - top};
}

} // namespace

namespace GUI {

bool BeginPanel(const std::wstring& id, const Point& position) {
    IOrbelGUI* gui = Gui();
    return gui != nullptr && gui->beginPanel(id, position);
}

void EndPanel() {
    if (IOrbelGUI* gui = Gui()) {
        gui->endPanel();
    }
}

Rect PanelRect(const std::wstring& id) {
    IOrbelGUI* gui = Gui();
    const std::optional<RectF> rect = gui != nullptr ? gui->panelRect(id) : std::nullopt;
    // A panel without a rectangle and an absent service give the same empty result.
    return rect ? Covering(*rect) : Rect{};
}

Rect LastWidgetRect() {
    IOrbelGUI* gui = Gui();
    return gui != nullptr ? Covering(gui->lastWidgetRect()) : Rect{};
}

bool Button(const std::wstring& label, const std::wstring& id) {
    IOrbelGUI* gui = Gui();
    return gui != nullptr && gui->button(label, id);
}

bool CheckBox(const std::wstring& label, bool& checked, const std::wstring& id) {
    IOrbelGUI* gui = Gui();
    return gui != nullptr && gui->checkBox(label, checked, id);
}

bool RadioButton(const std::wstring& label, std::int32_t& selected, std::int32_t value, const std::wstring& id) {
    IOrbelGUI* gui = Gui();
    return gui != nullptr && gui->radioButton(label, selected, value, id);
}

bool Toggle(const std::wstring& label, bool& on, const std::wstring& id) {
    IOrbelGUI* gui = Gui();
    return gui != nullptr && gui->toggle(label, on, id);
}

bool Slider(const std::wstring& label, std::int32_t& value, std::int32_t min, std::int32_t max,
            const std::wstring& id) {
    IOrbelGUI* gui = Gui();
    return gui != nullptr && gui->slider(label, value, min, max, id);
}

bool Slider(const std::wstring& label, double& value, double min, double max, const std::wstring& id) {
    IOrbelGUI* gui = Gui();
    return gui != nullptr && gui->slider(label, value, min, max, id);
}

void Text(const std::wstring& text) {
    if (IOrbelGUI* gui = Gui()) {
        gui->text(text);
    }
}

bool Texture(const orb::Texture& texture, const Vec2& size, bool selected, const std::wstring& id) {
    IOrbelGUI* gui = Gui();
    // Both Texture overloads share the picture call: this one passes the texture with opaque
    // white, the other a null texture with the colour to show.
    return gui != nullptr && gui->picture(&texture, Color(255, 255, 255, 255), size, selected, id);
}

bool Texture(Color color, const Vec2& size, bool selected, const std::wstring& id) {
    IOrbelGUI* gui = Gui();
    return gui != nullptr && gui->picture(nullptr, color, size, selected, id);
}

void Space(double points) {
    if (IOrbelGUI* gui = Gui()) {
        gui->space(points);
    }
}

void NewLine() {
    if (IOrbelGUI* gui = Gui()) {
        gui->newLine();
    }
}

void HorizontalRule() {
    if (IOrbelGUI* gui = Gui()) {
        gui->horizontalRule();
    }
}

void BeginDisabled(bool disabled) {
    if (IOrbelGUI* gui = Gui()) {
        gui->beginDisabled(disabled);
    }
}

void EndDisabled() {
    if (IOrbelGUI* gui = Gui()) {
        gui->endDisabled();
    }
}

bool WantsMouse() {
    IOrbelGUI* gui = Gui();
    return gui != nullptr && gui->wantsMouse();
}

bool WantsKeyboard() {
    IOrbelGUI* gui = Gui();
    return gui != nullptr && gui->wantsKeyboard();
}

double Scale() {
    IOrbelGUI* gui = Gui();
    // 1.0 is the neutral factor, so layout code can multiply by it even without a GUI.
    return gui != nullptr ? gui->scale() : 1.0;
}

void SetScale(double scale) {
    if (IOrbelGUI* gui = Gui()) {
        gui->setScale(scale);
        if (IOrbelScreen* screen = OrbelEngine::GetScreen()) {
            // Reads the scale back instead of passing the argument on, so the screen follows the
            // value the GUI holds, should that differ from the one asked for.
            screen->setScale(gui->scale());
        }
    }
}

} // namespace GUI

namespace Console {

void Print(const std::wstring& text) {
    // Text printed while there is no screen is dropped, not kept for later.
    if (IOrbelScreen* screen = OrbelEngine::GetScreen()) {
        screen->addLine(text);
    }
}

} // namespace Console

} // namespace orb
