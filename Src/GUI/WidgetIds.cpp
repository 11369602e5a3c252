#include "GUI/WidgetIds.hpp"

namespace orb::gui {

namespace {

constexpr std::uint64_t kOffset = 1469598103934665603ull;
constexpr std::uint64_t kPrime = 1099511628211ull;

std::uint64_t Mix(std::uint64_t hash, std::uint64_t value) {
    for (int i = 0; i < 8; ++i) {
        hash ^= (value >> (8 * i)) & 0xFF;
        hash *= kPrime;
    }
    return hash;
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

WidgetId WidgetIds::make(WidgetId panel, std::wstring_view label, std::wstring_view id) {
    const std::uint64_t base = MixText(MixText(Mix(kOffset, panel), label), id);
    const std::uint32_t order = m_seen[base]++;
    return NotZero(order == 0 ? base : Mix(base, order));
}

} // namespace orb::gui
