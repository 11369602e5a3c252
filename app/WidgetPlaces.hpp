#pragma once

#include "Orbel/Types.hpp"

#include <cstddef>
#include <string>
#include <vector>

namespace tessel {

// The places of a panel's widgets, written to the debug log whenever one changes
// ("Tessel: 部品の位置: pen-size 8 68 200 24", client pixels), so that what drives the editor
// from outside (the end-to-end tests) finds them. The widgets are noted in the same order every
// frame; a frame that places them as the last one did costs a comparison each. The names are the
// panel's own constant words: one noted again from the same string is taken as the same name.
class WidgetPlaces {
public:
    // A frame of the panel begins: the next widget noted is the first.
    void beginFrame() { m_next = 0; }
    // The widget placed last in the open panel is `name`.
    void noteLast(const std::wstring& name);
    // The panel `id`, as laid out last, is `name`.
    void notePanel(const std::wstring& name, const std::wstring& id);

private:
    struct Known {
        std::wstring name;
        const std::wstring* source = nullptr; // the string it was noted from
        orb::Rect place;
    };
    void note(const std::wstring& name, const orb::Rect& place);

    std::vector<Known> m_known; // in the order noted
    std::size_t m_next = 0;
};

} // namespace tessel
