/*
 * Declares the GUI the engine hands to programs, mostly as a thin layer: the widget calls go
 * straight to the context, which does the layout and interaction. Only connecting, scaling,
 * feeding input, opening a panel and painting need work of their own. A frame runs from beginFrame
 * through the panels to draw, which ends the context's frame. The remaining state remembers what
 * was painted last, so that an unchanged frame need not be painted again.
 */
#pragma once

#include "GUI/GuiContext.hpp"
#include "GUI/GuiFont.hpp"
#include "GUI/GuiPainter.hpp"
#include "GUI/IOrbelGUI.hpp"

namespace orb {

// The engine's immediate-mode GUI: a GuiContext fed from the input subsystem's snapshot, drawn
// through the 2D batch in the engine's typeface.
class CGUI final : public IOrbelGUI {
public:
    CGUI();
    void connect(GUILinks links) override;
    bool init() override;
    void beginFrame() override;
    void draw() override;

    bool beginPanel(const std::wstring& id, const Point& position) override;
    void endPanel() override { m_context.endPanel(); }
    // The rectangle is this frame's once the panel has ended, before that the last frame's, and
    // empty when neither frame has the panel.
    std::optional<RectF> panelRect(const std::wstring& id) const override { return m_context.panelRect(id); }
    RectF lastWidgetRect() const override { return m_context.lastWidgetRect(); }
    bool button(const std::wstring& label, const std::wstring& id) override { return m_context.button(label, id); }
    bool checkBox(const std::wstring& label, bool& checked, const std::wstring& id) override {
        return m_context.checkBox(label, checked, id);
    }
    bool radioButton(const std::wstring& label, std::int32_t& selected, std::int32_t value,
                     const std::wstring& id) override {
        return m_context.radioButton(label, selected, value, id);
    }
    bool toggle(const std::wstring& label, bool& on, const std::wstring& id) override {
        return m_context.toggle(label, on, id);
    }
    bool slider(const std::wstring& label, std::int32_t& value, std::int32_t min, std::int32_t max,
                const std::wstring& id) override {
        return m_context.slider(label, value, min, max, id);
    }
    bool slider(const std::wstring& label, double& value, double min, double max, const std::wstring& id) override {
        return m_context.slider(label, value, min, max, id);
    }
    void text(const std::wstring& text) override { m_context.text(text); }
    bool picture(const Texture* texture, Color color, const Vec2& size, bool selected,
                 const std::wstring& id) override {
        return m_context.picture(texture, color, size, selected, id);
    }
    void space(double points) override { m_context.space(points); }
    void newLine() override { m_context.newLine(); }
    void horizontalRule() override { m_context.horizontalRule(); }
    // Ranges nest, and each needs its endDisabled: a range begun with false inside a disabled one
    // stays disabled.
    void beginDisabled(bool disabled) override { m_context.beginDisabled(disabled); }
    void endDisabled() override { m_context.endDisabled(); }
    bool wantsMouse() const override { return m_context.wantsMouse(); }
    bool wantsKeyboard() const override { return m_context.wantsKeyboard(); }
    double scale() const override { return m_context.scale(); }
    void setScale(double scale) override;

private:
    GUILinks m_links;
    gui::GuiFont m_font;
    // Must stay declared after m_font: members are built in this order, and the constructor passes
    // the font to the context.
    gui::GuiContext m_context;
    gui::GuiPainter m_painter;
    // The drawing painted last, in which typeface: a frame that lists the same is not painted
    // again but taken from the 2D batch's kept drawing.
    gui::DrawList m_painted;
    // The same list under another typeface id has to be painted anew.
    std::uint32_t m_paintedFont = 0;
    // False until draw has painted once, so the empty m_painted of the start is never taken for a
    // kept drawing.
    bool m_paintedKept = false;
    // Set by init from the display, and what setScale returns to when given no positive scale.
    double m_displayScale = 1.0;
};

} // namespace orb
