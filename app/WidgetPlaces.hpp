#pragma once

#include "Orbel/Types.hpp"

#include <string>
#include <unordered_map>

namespace tessel {

// The places of the panels' widgets, written to the debug log whenever one changes
// ("Tessel: 部品の位置: pen-size 8 68 200 24", client pixels), so that what drives the editor
// from outside (the end-to-end tests) finds them.
class WidgetPlaces {
public:
    // The widget placed last in the open panel is `name`.
    void noteLast(const std::wstring& name);
    // The panel `id`, as laid out last, is `name`.
    void notePanel(const std::wstring& name, const std::wstring& id);

private:
    void note(const std::wstring& name, const orb::Rect& place);

    std::unordered_map<std::wstring, orb::Rect> m_known;
};

} // namespace tessel
