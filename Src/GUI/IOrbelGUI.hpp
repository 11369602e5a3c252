#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "Orbel/Image.hpp"
#include "Orbel/Types.hpp"

namespace orb {

class IOrbelSprite;
class IOrbelFont;
class IOrbelInput;
class Texture;

// What the GUI needs of the rest of the engine, handed over at start-up (ConnectSubsystems).
struct GUILinks {
    IOrbelSprite* sprites = nullptr;
    IOrbelFont* fonts = nullptr;
    IOrbelInput* input = nullptr;
    // Client pixels per point on the window's display (read once, at init).
    std::function<double()> displayScale;
};

// Immediate-mode panels of widgets. The frame step calls beginFrame right after the input
// snapshot (the GUI takes the mouse and keys it owns, from the last frame's panels), the program
// calls the widgets, and draw lists them into the 2D batch after the program's own drawing.
class IOrbelGUI {
public:
    virtual ~IOrbelGUI() = default;
    virtual void connect(GUILinks /*links*/) {}
    virtual bool init() = 0;
    virtual void beginFrame() = 0;
    virtual void draw() = 0;

    virtual bool beginPanel(const std::wstring& id, const Point& position) = 0;
    virtual void endPanel() = 0;
    virtual std::optional<RectF> panelRect(const std::wstring& id) const = 0;
    virtual RectF lastWidgetRect() const = 0;
    virtual bool button(const std::wstring& label, const std::wstring& id) = 0;
    virtual bool checkBox(const std::wstring& label, bool& checked, const std::wstring& id) = 0;
    virtual bool radioButton(const std::wstring& label, std::int32_t& selected, std::int32_t value,
                             const std::wstring& id) = 0;
    virtual bool toggle(const std::wstring& label, bool& on, const std::wstring& id) = 0;
    virtual bool slider(const std::wstring& label, std::int32_t& value, std::int32_t min, std::int32_t max,
                        const std::wstring& id) = 0;
    virtual bool slider(const std::wstring& label, double& value, double min, double max, const std::wstring& id) = 0;
    virtual void text(const std::wstring& text) = 0;
    virtual bool picture(const Texture* texture, Color color, const Vec2& size, bool selected,
                         const std::wstring& id) = 0;
    virtual void space(double points) = 0;
    virtual void newLine() = 0;
    virtual void horizontalRule() = 0;
    virtual void beginDisabled(bool disabled) = 0;
    virtual void endDisabled() = 0;
    virtual bool wantsMouse() const = 0;
    virtual bool wantsKeyboard() const = 0;
    virtual double scale() const = 0;
    virtual void setScale(double scale) = 0;
};

} // namespace orb
