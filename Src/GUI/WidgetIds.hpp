#pragma once

#include <cstdint>
#include <string_view>
#include <unordered_map>

namespace orb::gui {

using WidgetId = std::uint64_t;

// The id of a panel from its name (never 0).
WidgetId PanelIdOf(std::wstring_view name);

// Gives the widgets of one frame ids that stay the same from frame to frame: a hash of the panel,
// the label and the optional id; widgets with the same three are numbered in their order.
class WidgetIds {
public:
    // Forgets the frame's widgets (their numbering starts again).
    void beginFrame() { m_seen.clear(); }
    // Never 0.
    WidgetId make(WidgetId panel, std::wstring_view label, std::wstring_view id);

private:
    std::unordered_map<WidgetId, std::uint32_t> m_seen;
};

} // namespace orb::gui
