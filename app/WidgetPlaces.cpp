/*
 * Compares each noted widget with the one remembered at the same position in the frame's order,
 * and logs and replaces that entry only when its place or name differs.
 */
#include "WidgetPlaces.hpp"

#include "Orbel/GUI.hpp"
#include "Orbel/Log.hpp"

namespace tessel {

void WidgetPlaces::noteLast(const std::wstring& name) { note(name, orb::GUI::LastWidgetRect()); }

void WidgetPlaces::notePanel(const std::wstring& name, const std::wstring& id) { note(name, orb::GUI::PanelRect(id)); }

void WidgetPlaces::note(const std::wstring& name, const orb::Rect& place) {
    // Counted up before the early return, so an unchanged widget still leaves the next one its own
    // slot.
    const std::size_t at = m_next++;
    if (at < m_known.size() && m_known[at].place == place &&
        (m_known[at].source == &name || m_known[at].name == name)) {
        return;
    }
    if (at >= m_known.size()) {
        m_known.resize(at + 1);
    }
    m_known[at] = Known{name, &name, place};
    orb::Log(orb::LogLevel::Debug, L"Tessel: 部品の位置: ", name, L" ", place.x, L" ", place.y, L" ", place.w, L" ",
             place.h);
}

} // namespace tessel
