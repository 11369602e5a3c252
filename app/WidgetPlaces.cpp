#include "WidgetPlaces.hpp"

#include "Orbel/GUI.hpp"
#include "Orbel/Log.hpp"

namespace tessel {

void WidgetPlaces::noteLast(const std::wstring& name) { note(name, orb::GUI::LastWidgetRect()); }

void WidgetPlaces::notePanel(const std::wstring& name, const std::wstring& id) { note(name, orb::GUI::PanelRect(id)); }

void WidgetPlaces::note(const std::wstring& name, const orb::Rect& place) {
    const auto known = m_known.find(name);
    if (known != m_known.end() && known->second == place) {
        return;
    }
    m_known[name] = place;
    orb::Log(orb::LogLevel::Debug, L"Tessel: 部品の位置: ", name, L" ", place.x, L" ", place.y, L" ", place.w, L" ",
             place.h);
}

} // namespace tessel
