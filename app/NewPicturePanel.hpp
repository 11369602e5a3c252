#pragma once

// The small panel in the middle of the window that asks for a new picture's size: a slider for
// the width and one for the height (1 to 1024), OK and Cancel. Return is OK and Escape Cancel
// (the editor reads those keys; a focused button takes Return itself, as in every panel).

#include "NewPictureSize.hpp"
#include "WidgetPlaces.hpp"

#include "Orbel/Types.hpp"

namespace tessel {

class NewPicturePanel {
public:
    static constexpr const wchar_t* Id = L"tessel-new-picture";

    enum class Answer { Open, Ok, Cancel };

    // Shown from now on, at the default size.
    void open() {
        m_size = NewPictureSize{};
        m_open = true;
    }
    void close() { m_open = false; }
    bool isOpen() const { return m_open; }

    // Lays the panel out for this frame, centred in a client area of this size (from the second
    // frame on, once its size is known); what the user answered.
    Answer show(std::int32_t clientWidth, std::int32_t clientHeight);
    const NewPictureSize& size() const { return m_size; }

private:
    NewPictureSize m_size;
    bool m_open = false;
    WidgetPlaces m_places;
    orb::Point m_extent{280, 130}; // the panel's size as laid out last (a guess before that)
};

} // namespace tessel
