#pragma once

#include "Orbel/Types.hpp"

namespace orb::gui {

// Places a panel's widgets left to right on lines, top-aligned; NewLine starts the next line
// below the tallest widget of the current one. The panel is as large as its content plus the
// padding on every side. All values in client pixels.
class FlowLayout {
public:
    // A panel with its top-left corner at `origin`.
    void begin(const Vec2& origin, double padding, double gap, double lineGap);
    // The rectangle of the next widget, w × h, after the gap when the line already holds one.
    RectF place(double w, double h);
    // Widens the current line by w pixels (a gap between widgets).
    void space(double w);
    // Ends the current line. On a line with nothing on it yet, leaves an empty row of rowHeight,
    // unless the line began after a rule (a rule already ends its line).
    void newLine(double rowHeight);
    // A band of height h across the whole panel, on a line of its own; its width is known only
    // when the panel ends (contentWidth).
    RectF band(double h);

    // The rectangle placed last (empty before the first).
    const RectF& last() const { return m_last; }
    // The width of the widest line so far.
    double contentWidth() const { return m_widest; }
    // The panel's rectangle as laid out so far.
    RectF panel() const;

private:
    void endLine();

    Vec2 m_origin;
    RectF m_last;
    double m_padding = 0.0;
    double m_gap = 0.0;
    double m_lineGap = 0.0;
    double m_x = 0.0;        // from the content's left edge
    double m_y = 0.0;        // the current line's top, from the content's top edge
    double m_lineHeight = 0.0;
    double m_widest = 0.0;
    double m_bottom = 0.0;   // the lowest content edge so far
    bool m_lineUsed = false; // the current line holds a widget or gap
    bool m_afterBand = false;
};

} // namespace orb::gui
