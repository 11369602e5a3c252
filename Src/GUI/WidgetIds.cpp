#include "GUI/WidgetIds.hpp"

namespace orb::gui {

namespace {

constexpr std::uint64_t kOffset = 1469598103934665603ull;
constexpr std::uint64_t kPrime = 1099511628211ull;

// One step for a whole 64-bit value; the shift carries its high bits down, where the next steps
// and the table's index see them.
std::uint64_t Mix(std::uint64_t hash, std::uint64_t value) {
    hash = (hash ^ value) * kPrime;
    return hash ^ (hash >> 32);
}

std::uint64_t MixText(std::uint64_t hash, std::wstring_view text) {
    for (const wchar_t c : text) {
        hash ^= static_cast<std::uint32_t>(c);
        hash *= kPrime;
    }
    // The length ends the text, so that ("ab", "c") and ("a", "bc") differ.
    return Mix(hash, text.size());
}

WidgetId NotZero(std::uint64_t hash) { return hash == 0 ? 1 : hash; }

} // namespace

WidgetId PanelIdOf(std::wstring_view name) { return NotZero(MixText(kOffset, name)); }

void WidgetIds::beginFrame() {
    m_used = 0;
    if (++m_frame == 0) {
        // The numbers ran out: every slot is forgotten for real.
        for (Slot& slot : m_slots) {
            slot.frame = 0;
        }
        m_frame = 1;
    }
}

void WidgetIds::grow() {
    std::vector<Slot> old = std::move(m_slots);
    m_slots.assign(old.empty() ? 64 : 2 * old.size(), Slot{});
    const std::size_t mask = m_slots.size() - 1;
    for (const Slot& slot : old) {
        if (slot.frame != m_frame) {
            continue;
        }
        std::size_t at = static_cast<std::size_t>(slot.base) & mask;
        while (m_slots[at].frame == m_frame) {
            at = (at + 1) & mask;
        }
        m_slots[at] = slot;
    }
}

WidgetId WidgetIds::make(WidgetId panel, std::wstring_view label, std::wstring_view id) {
    const std::uint64_t base = MixText(MixText(Mix(kOffset, panel), label), id);
    if (2 * (m_used + 1) > m_slots.size()) {
        grow();
    }
    const std::size_t mask = m_slots.size() - 1;
    std::size_t at = static_cast<std::size_t>(base) & mask;
    while (m_slots[at].frame == m_frame && m_slots[at].base != base) {
        at = (at + 1) & mask;
    }
    Slot& slot = m_slots[at];
    if (slot.frame != m_frame) {
        slot = Slot{base, m_frame, 0};
        ++m_used;
    }
    const std::uint32_t order = slot.seen++;
    return NotZero(order == 0 ? base : Mix(base, order));
}

} // namespace orb::gui
