// The widgets: each places itself in the open panel, reads the input it is given and lists its
// drawing.
#include "GUI/GuiContext.hpp"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <iterator>
#include <string>

#include "Orbel/Texture.hpp"

namespace orb::gui {

namespace {

// A slider's value as shown, made without allocating (a slider is laid out every frame).
class NumberText {
public:
    // Whole numbers are built by hand: the digits come out lowest first into a scratch array and
    // are copied backwards behind the sign. Other values go through swprintf with two decimals, so
    // 0.5 is shown as "0.50".
    NumberText(double value, bool integral) {
        if (integral) {
            const long long whole = std::llround(value);
            // Negating in unsigned arithmetic also works for the lowest long long, whose positive
            // counterpart does not fit the signed type. For -42 the cast wraps round and the
            // subtraction wraps back to 42.
            unsigned long long magnitude = whole < 0 ? 0ull - static_cast<unsigned long long>(whole)
                                                     : static_cast<unsigned long long>(whole);
            wchar_t digits[24];
            std::size_t count = 0;
            // The test comes after the first digit, so that zero still gives "0" and not an empty
            // text.
            do {
                digits[count++] = static_cast<wchar_t>(L'0' + magnitude % 10);
                magnitude /= 10;
            } while (magnitude != 0);
            if (whole < 0) {
                m_chars[m_size++] = L'-';
            }
            while (count > 0) {
                m_chars[m_size++] = digits[--count];
            }
        } else {
            const int written = std::swprintf(m_chars, std::size(m_chars), L"%.2f", value);
            // swprintf returns a negative number when the text does not fit the buffer, as for
            // 1e100. The view is then empty.
            m_size = written > 0 ? static_cast<std::size_t>(written) : 0;
        }
    }
    // The view points into this object, so it may be used only while the object lives. sliderCore
    // uses it within the expression that makes the temporary.
    std::wstring_view view() const { return std::wstring_view(m_chars, m_size); }

private:
    wchar_t m_chars[64];
    std::size_t m_size = 0;
};

} // namespace

// The order of the tests is the priority: disabled beats pressed, and pressed beats hover. A
// widget held while the pointer has moved off it arrives with `pressed` false and gets the hover
// colour.
Color GuiContext::fillFor(const Interaction& in, bool pressed) const {
    if (!in.enabled) {
        return m_colors.widgetDisabled;
    }
    if (pressed) {
        return m_colors.widgetPressed;
    }
    return in.hovered || in.held ? m_colors.widgetHover : m_colors.widget;
}

void GuiContext::drawLabel(const RectF& row, double x, std::wstring_view label, bool enabled) {
    const double y = row.y + std::round((row.h - m_metrics.height()) / 2.0);
    m_draw.text(RectF{x, y, 0.0, 0.0}, label, enabled ? m_colors.text : m_colors.textDisabled);
}

// The frame lies 2 client pixels outside the widget on each side, hence 4 more in width and
// height. The widgets call this last, so that it is drawn over their own parts.
void GuiContext::drawFocus(const RectF& rect, const Interaction& in) {
    if (in.focused) {
        m_draw.add(Shape::Frame, RectF{rect.x - 2.0, rect.y - 2.0, rect.w + 4.0, rect.h + 4.0}, m_colors.focus, 2.0f);
    }
}

// The widgets with an id share this order: get the id, place the rectangle, interact with it,
// update the caller's value, then draw. The input test needs the placed rectangle, and the drawing
// needs the result of the test.
bool GuiContext::buttonNow(std::wstring_view label, std::wstring_view id) {
    const WidgetId widget = widgetId(label, id, L"Button");
    // An id of 0 ends the call before anything is placed, so a refused widget takes no room in the
    // layout and draws nothing.
    if (widget == 0) {
        return false;
    }
    const double textWidth = m_metrics.width(label);
    const RectF rect = m_layout.place(textWidth + 2.0 * px(m_sizes.buttonPadding), px(m_sizes.rowHeight));
    const Interaction in = interact(widget, rect, WidgetKind::Button);
    // Both are needed for the pressed look: moving the pointer off a held button takes the look
    // away while the button is still held.
    const bool pressed = in.held && in.hovered;
    m_draw.add(Shape::Fill, rect, fillFor(in, pressed));
    m_draw.add(Shape::Frame, rect, in.enabled ? m_colors.edge : m_colors.widgetDisabled, 1.0f);
    drawLabel(rect, rect.x + std::round((rect.w - textWidth) / 2.0), label, in.enabled);
    drawFocus(rect, in);
    return in.clicked || in.activated;
}

bool GuiContext::checkBoxNow(std::wstring_view label, bool& checked, std::wstring_view id) {
    const WidgetId widget = widgetId(label, id, L"CheckBox");
    if (widget == 0) {
        return false;
    }
    const double box = px(m_sizes.box);
    const double gap = px(m_sizes.labelGap);
    // The label is part of the rectangle, so a click on the text counts as much as one on the box.
    const RectF rect = m_layout.place(box + gap + m_metrics.width(label), px(m_sizes.rowHeight));
    const Interaction in = interact(widget, rect, WidgetKind::CheckBox);
    const bool changed = in.clicked || in.activated;
    // The value is flipped before the drawing below, so the box shows its new state in the same
    // frame.
    if (changed) {
        checked = !checked;
    }
    const RectF boxRect{rect.x, rect.y + std::round((rect.h - box) / 2.0), box, box};
    const bool pressed = in.held && in.hovered;
    m_draw.add(Shape::Fill, boxRect,
               checked ? (in.enabled ? (pressed ? m_colors.widgetPressed : m_colors.accent) : m_colors.accentDisabled)
                       : fillFor(in, pressed));
    m_draw.add(Shape::Frame, boxRect, in.hovered ? m_colors.text : m_colors.edge, 1.0f);
    if (checked) {
        const float thick = static_cast<float>(std::max(2.0, px(2.0)));
        const Color mark = in.enabled ? m_colors.mark : m_colors.textDisabled;
        // The tick's three corners are fractions of the box. In a box of 16 they lie at (3.52,
        // 8.32), (6.72, 11.52) and (12.48, 4.8). Each line is given as a start and a signed
        // extent, so the second stroke has a negative height: it rises.
        const double x0 = boxRect.x + box * 0.22, y0 = boxRect.y + box * 0.52;
        const double x1 = boxRect.x + box * 0.42, y1 = boxRect.y + box * 0.72;
        const double x2 = boxRect.x + box * 0.78, y2 = boxRect.y + box * 0.30;
        m_draw.add(Shape::Line, RectF{x0, y0, x1 - x0, y1 - y0}, mark, thick);
        m_draw.add(Shape::Line, RectF{x1, y1, x2 - x1, y2 - y1}, mark, thick);
    }
    drawLabel(rect, boxRect.x + box + gap, label, in.enabled);
    drawFocus(rect, in);
    return changed;
}

bool GuiContext::radioButtonNow(std::wstring_view label, std::int32_t& selected, std::int32_t value,
                             std::wstring_view id) {
    const WidgetId widget = widgetId(label, id, L"RadioButton");
    if (widget == 0) {
        return false;
    }
    const double box = px(m_sizes.box);
    const double gap = px(m_sizes.labelGap);
    const RectF rect = m_layout.place(box + gap + m_metrics.width(label), px(m_sizes.rowHeight));
    const Interaction in = interact(widget, rect, WidgetKind::Radio);
    // This must be worked out before `selected` is overwritten. Choosing the button that is
    // already selected reports no change.
    const bool changed = (in.clicked || in.activated) && selected != value;
    if (in.clicked || in.activated) {
        selected = value;
    }
    const RectF circle{rect.x, rect.y + std::round((rect.h - box) / 2.0), box, box};
    const bool pressed = in.held && in.hovered;
    m_draw.add(Shape::Disc, circle, fillFor(in, pressed));
    m_draw.add(Shape::Ring, circle, in.hovered ? m_colors.text : m_colors.edge, 1.0f);
    // Buttons of one group share `selected`, and each shows its dot by comparing it with its own
    // value.
    if (selected == value) {
        // A quarter of the box is left free on each side: a box of 16 gets an inset of 4 and a dot
        // 8 wide.
        const double inset = std::round(box * 0.25);
        m_draw.add(Shape::Disc, RectF{circle.x + inset, circle.y + inset, box - 2 * inset, box - 2 * inset},
                   in.enabled ? m_colors.accent : m_colors.accentDisabled);
    }
    drawLabel(rect, circle.x + box + gap, label, in.enabled);
    drawFocus(rect, in);
    return changed;
}

bool GuiContext::toggleNow(std::wstring_view label, bool& on, std::wstring_view id) {
    const WidgetId widget = widgetId(label, id, L"Toggle");
    if (widget == 0) {
        return false;
    }
    const double h = px(m_sizes.box);
    const double w = px(m_sizes.toggleWidth);
    const double gap = px(m_sizes.labelGap);
    const RectF rect = m_layout.place(w + gap + m_metrics.width(label), px(m_sizes.rowHeight));
    const Interaction in = interact(widget, rect, WidgetKind::Toggle);
    const bool changed = in.clicked || in.activated;
    if (changed) {
        on = !on;
    }
    const RectF track{rect.x, rect.y + std::round((rect.h - h) / 2.0), w, h};
    const bool pressed = in.held && in.hovered;
    const Color trackColor =
        on ? (in.enabled ? (pressed ? m_colors.widgetPressed : m_colors.accent) : m_colors.accentDisabled)
           : fillFor(in, pressed);
    // A pill: two half discs and the band between them.
    m_draw.add(Shape::Disc, RectF{track.x, track.y, h, h}, trackColor);
    m_draw.add(Shape::Disc, RectF{track.x + w - h, track.y, h, h}, trackColor);
    // The band runs between the centres of the two discs. With a track 30 wide and 16 high it
    // covers 8 to 22, and the discs cover 0 to 16 and 14 to 30.
    m_draw.add(Shape::Fill, RectF{track.x + h / 2.0, track.y, w - h, h}, trackColor);
    // The knob keeps 2 pixels from the track's edge. In a track of 30 by 16 it is 12 wide and
    // starts at 2 when off and at 16 when on.
    const double knob = h - 4.0;
    const double knobX = on ? track.x + w - h + 2.0 : track.x + 2.0;
    m_draw.add(Shape::Disc, RectF{knobX, track.y + 2.0, knob, knob}, in.enabled ? m_colors.mark : m_colors.textDisabled);
    drawLabel(rect, track.x + w + gap, label, in.enabled);
    drawFocus(rect, in);
    return changed;
}

bool GuiContext::sliderNow(std::wstring_view label, std::int32_t& value, std::int32_t min, std::int32_t max,
                        std::wstring_view id) {
    const std::optional<double> moved = sliderCore(label, value, min, max, 1.0, true, id);
    // sliderCore reports a value for as long as the slider is held, even when the pointer rests,
    // so only a real difference counts as a change. The cast loses nothing: the result is already
    // rounded and lies between two 32-bit bounds.
    if (!moved || static_cast<std::int32_t>(*moved) == value) {
        return false;
    }
    value = static_cast<std::int32_t>(*moved);
    return true;
}

bool GuiContext::sliderNow(std::wstring_view label, double& value, double min, double max, std::wstring_view id) {
    // Bounds that are not finite would spoil the arithmetic below. The lower one is mended first
    // because the upper one falls back on it: 2 to infinity becomes 2 to 2, a slider that cannot
    // leave 2.
    if (!std::isfinite(min) || !std::isfinite(max)) {
        min = std::isfinite(min) ? min : 0.0;
        max = std::isfinite(max) ? max : min;
    }
    // NaN would pass through the clamp in sliderCore, so it is shown as the lower bound. The
    // caller's NaN stays until the user moves the slider; it equals no number, so the first move
    // replaces it.
    const double shown = std::isnan(value) ? std::min(min, max) : value;
    // The key step is a hundredth of the range: 0.05 for 0 to 5. The bounds may still be in
    // reverse order here, since sliderCore swaps its own copies, hence the absolute value.
    const std::optional<double> moved = sliderCore(label, shown, min, max, std::abs(max - min) / 100.0, false, id);
    if (!moved || *moved == value) {
        return false;
    }
    value = *moved;
    return true;
}

// Lays out label, track and value on one row and works in double for both kinds of slider. It
// never writes the caller's value: it returns the new one while the user moves the slider, and
// nothing otherwise.
std::optional<double> GuiContext::sliderCore(std::wstring_view label, double value, double min, double max,
                                             double keyStep, bool integral, std::wstring_view id) {
    const WidgetId widget = widgetId(label, id, L"Slider");
    if (widget == 0) {
        return std::nullopt;
    }
    if (min > max) {
        std::swap(min, max);
    }
    const auto shown = [integral](double v) { return NumberText(v, integral); };
    const double labelWidth = m_metrics.width(label);
    const double gap = px(m_sizes.labelGap);
    const double track = px(m_sizes.sliderTrack);
    // The column is as wide as the wider of the two bounds' texts, not the current one, so the
    // layout does not shift while the knob moves.
    const double valueWidth = std::max(m_metrics.width(shown(min).view()), m_metrics.width(shown(max).view()));
    const RectF rect = m_layout.place(labelWidth + (label.empty() ? 0.0 : gap) + track + gap + valueWidth,
                                      px(m_sizes.rowHeight));
    const double knob = px(m_sizes.sliderKnob);
    // Only the track takes input and the focus frame, not the label or the number. It has the full
    // height of the row, so it is easier to hit than the thin bar drawn in it.
    const RectF trackRect{rect.x + labelWidth + (label.empty() ? 0.0 : gap), rect.y, track, rect.h};
    const Interaction in = interact(widget, trackRect, WidgetKind::Slider);

    const double before = std::clamp(value, min, max);
    double now = before;
    // The knob's centre runs from half a knob inside one end to half a knob inside the other.
    const double run = std::max(1.0, track - knob);
    if (in.held) {
        // With a track of 140 and a knob of 10 the run is 130: a pointer 70 pixels into the track
        // gives (70 - 5) / 130 = 0.5, the middle of the range.
        const double t = std::clamp((m_input.pointer.x - (trackRect.x + knob / 2.0)) / run, 0.0, 1.0);
        now = min + t * (max - min);
    } else if (in.focused && m_sliderStep != 0.0) {
        // A step beyond 1.5 either way means a jump to that end of the range. Smaller ones are
        // multiples of keyStep, so -1 goes one step down.
        if (m_sliderStep < -1.5) {
            now = min;
        } else if (m_sliderStep > 1.5) {
            now = max;
        } else {
            now = std::clamp(before + m_sliderStep * keyStep, min, max);
        }
    }
    if (integral) {
        // Rounding before the knob is placed makes it snap: at 4.4 in a range of 0 to 10 the value
        // becomes 4 and the knob is drawn at 0.4 of the run.
        now = static_cast<double>(std::llround(now));
    }
    // A value outside the range is written back clamped only once the user moves the slider.
    const bool moved = in.held || (in.focused && m_sliderStep != 0.0);

    // A range without width would divide by zero, so its knob stays at the left end.
    const double t = max > min ? (now - min) / (max - min) : 0.0;
    const double knobX = std::round(trackRect.x + t * run);
    const double barH = std::max(2.0, px(4.0));
    const RectF bar{trackRect.x, rect.y + std::round((rect.h - barH) / 2.0), track, barH};
    m_draw.add(Shape::Fill, bar, in.enabled ? m_colors.widget : m_colors.widgetDisabled);
    // The filled part ends under the knob's centre, which is why half a knob is added to its left
    // edge.
    m_draw.add(Shape::Fill, RectF{bar.x, bar.y, knobX + knob / 2.0 - bar.x, barH},
               in.enabled ? m_colors.accent : m_colors.accentDisabled);
    const double knobH = rect.h - px(6.0);
    const RectF knobRect{knobX, rect.y + std::round((rect.h - knobH) / 2.0), knob, knobH};
    m_draw.add(Shape::Fill, knobRect,
               !in.enabled ? m_colors.widgetDisabled
                           : (in.held ? m_colors.widgetPressed : (in.hovered ? m_colors.mark : m_colors.text)));
    m_draw.add(Shape::Frame, knobRect, in.enabled ? m_colors.edge : m_colors.widgetDisabled, 1.0f);
    if (!label.empty()) {
        drawLabel(rect, rect.x, label, in.enabled);
    }
    drawLabel(rect, trackRect.x + track + gap, shown(now).view(), in.enabled);
    drawFocus(trackRect, in);
    return moved ? std::optional<double>(now) : std::nullopt;
}

void GuiContext::textNow(std::wstring_view text) {
    if (!inPanel(L"Text")) {
        return;
    }
    const RectF rect = m_layout.place(m_metrics.width(text), px(m_sizes.rowHeight));
    // Text has no id and takes no input, so the disabled state is read directly and not from an
    // Interaction.
    drawLabel(rect, rect.x, text, m_disabling == 0);
}

bool GuiContext::pictureNow(const orb::Texture* texture, Color color, const Vec2& size, bool selected,
                         std::wstring_view id) {
    const WidgetId widget = widgetId(L"", id, texture != nullptr ? L"Texture" : L"Texture (swatch)");
    if (widget == 0) {
        return false;
    }
    // A side that is zero or negative is filled in below on its own: from the texture's pixels,
    // unscaled, or else from the swatch size. The other side is left alone, so the proportions are
    // not kept: (32, 0) with a texture of 64 by 48 gives px(32) by 48.
    double w = size.x > 0.0 ? px(size.x) : 0.0;
    double h = size.y > 0.0 ? px(size.y) : 0.0;
    if (w == 0.0 || h == 0.0) {
        if (texture != nullptr && !texture->isEmpty()) {
            w = w == 0.0 ? texture->width() : w;
            h = h == 0.0 ? texture->height() : h;
        } else {
            w = w == 0.0 ? px(m_sizes.swatch) : w;
            h = h == 0.0 ? px(m_sizes.swatch) : h;
        }
    }
    const RectF rect = m_layout.place(w, h);
    const Interaction in = interact(widget, rect, WidgetKind::Picture);
    const Color tint = in.enabled ? Color(255, 255, 255, 255) : Color(255, 255, 255, 96);
    if (texture != nullptr) {
        m_draw.picture(rect, *texture, tint);
    } else {
        Color fill = color;
        if (!in.enabled) {
            // A disabled swatch keeps a third of its own alpha, 255 becoming 85, so a colour that
            // was already transparent fades further.
            fill.a = static_cast<std::uint8_t>(fill.a / 3);
        }
        m_draw.add(Shape::Fill, rect, fill);
    }
    if (selected) {
        // A white outline with a dark one inside it, seen on any colour.
        m_draw.add(Shape::Frame, rect, m_colors.selected, 2.0f);
        // The inner frame starts 2 pixels in, just where the outer one ends.
        m_draw.add(Shape::Frame, RectF{rect.x + 2.0, rect.y + 2.0, rect.w - 4.0, rect.h - 4.0}, m_colors.shadow, 1.0f);
    } else {
        m_draw.add(Shape::Frame, rect, in.hovered ? m_colors.text : m_colors.edge, 1.0f);
    }
    drawFocus(rect, in);
    return in.clicked || in.activated;
}

void GuiContext::spaceNow(double points) {
    if (!inPanel(L"Space")) {
        return;
    }
    // A negative amount asks for the default gap, while 0 is passed on as no extra space.
    m_layout.space(points < 0.0 ? px(m_sizes.gap) : px(points));
}

void GuiContext::newLineNow() {
    if (!inPanel(L"NewLine")) {
        return;
    }
    m_layout.newLine(px(m_sizes.rowHeight));
}

void GuiContext::horizontalRuleNow() {
    if (!inPanel(L"HorizontalRule")) {
        return;
    }
    // The thickness never falls below one pixel, so the rule does not vanish at a small scale.
    const double thick = std::max(1.0, px(1.0));
    const RectF band = m_layout.band(thick);
    // What add returns is kept in m_rules beyond this call, so a rule must be added through this
    // line to be on that list.
    m_rules.push_back(m_draw.add(Shape::Fill, band, m_colors.rule));
}

} // namespace orb::gui
