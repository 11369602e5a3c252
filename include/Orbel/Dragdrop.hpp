#pragma once

// Files dropped on the application window.

#include <string>
#include <vector>

namespace orb::Dragdrop {

// The full paths of the files dropped since the last call, in the order they were dropped.
std::vector<std::wstring> TakeDroppedFiles();

} // namespace orb::Dragdrop
