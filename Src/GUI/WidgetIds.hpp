#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace orb::gui {

using WidgetId = std::uint64_t;

// The id of a panel from its name (never 0).
WidgetId PanelIdOf(std::wstring_view name);

// Gives the widgets of one frame ids that stay the same from frame to frame: a hash of the panel,
// the label and the optional id; widgets with the same three are numbered in their order.
class WidgetIds {
public:
    // Forgets the frame's widgets (their numbering starts again). Costs nothing per widget: the
    // table is kept and its entries of earlier frames are told apart by the frame's number.
    void beginFrame();
    // Never 0.
    WidgetId make(WidgetId panel, std::wstring_view label, std::wstring_view id);

private:
    struct Slot {
        std::uint64_t base = 0;
        std::uint32_t frame = 0; // the frame that used the slot; 0: never used
        std::uint32_t seen = 0;  // widgets with this base so far in that frame
    };
    void grow();

    std::vector<Slot> m_slots; // open addressing, a power of two in size
    std::uint32_t m_frame = 1;
    std::size_t m_used = 0; // slots used in this frame
};

} // namespace orb::gui
