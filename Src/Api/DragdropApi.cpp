/*
 * Hands over the dropped file paths from the drag-and-drop service, or an empty list without one.
 */
#include "Orbel/Dragdrop.hpp"

#include "Runtime/OrbelEngine.hpp"
#include "Stubs/Desktop/IOrbelDragdrop.hpp"

namespace orb::Dragdrop {

std::vector<std::wstring> TakeDroppedFiles() {
    IOrbelDragdrop* dragdrop = OrbelEngine::GetDragdrop();
    return dragdrop != nullptr ? dragdrop->takeDroppedFiles() : std::vector<std::wstring>();
}

} // namespace orb::Dragdrop
