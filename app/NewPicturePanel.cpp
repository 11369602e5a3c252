/*
 * Lays the new-picture panel out afresh on each call and reports which button was pressed, if any.
 * The sliders work on local copies that are then clamped into m_size, and the extent measured
 * after EndPanel centres the next call's panel.
 */
#include "NewPicturePanel.hpp"

#include "Orbel/GUI.hpp"

#include <algorithm>

namespace tessel {

NewPicturePanel::Answer NewPicturePanel::show(std::int32_t clientWidth, std::int32_t clientHeight) {
    // A client 800 wide and a panel 280 wide give x = 260; a client smaller than the panel gives
    // 0, not a negative position.
    const orb::Point at{std::max(0, (clientWidth - m_extent.x) / 2), std::max(0, (clientHeight - m_extent.y) / 2)};
    Answer answer = Answer::Open;
    m_places.beginFrame();
    std::int32_t width = m_size.width;
    std::int32_t height = m_size.height;
    orb::GUI::BeginPanel(Id, at);
    orb::GUI::Text(L"新しい画像");
    orb::GUI::NewLine();
    orb::GUI::Slider(L"横", width, NewPictureSize::MinSide, NewPictureSize::MaxSide, L"width");
    m_places.noteLast(L"width");
    orb::GUI::NewLine();
    orb::GUI::Slider(L"縦", height, NewPictureSize::MinSide, NewPictureSize::MaxSide, L"height");
    m_places.noteLast(L"height");
    orb::GUI::NewLine();
    if (orb::GUI::Button(L"OK", L"ok")) {
        answer = Answer::Ok;
    }
    m_places.noteLast(L"ok");
    if (orb::GUI::Button(L"キャンセル", L"cancel")) {
        answer = Answer::Cancel;
    }
    m_places.noteLast(L"cancel");
    orb::GUI::EndPanel();
    // Stored before returning, so on Ok size() already holds this frame's slider values.
    m_size.set(width, height);
    const orb::Rect laidOut = orb::GUI::PanelRect(Id);
    m_extent = {laidOut.w, laidOut.h};
    m_places.notePanel(L"new-picture", Id);
    return answer;
}

} // namespace tessel
