#pragma once

/// \file
/// Files dropped on the application window.

#include <string>
#include <vector>

/// Files dropped on the application window.
namespace orb::Dragdrop {

/// The full paths of the files dropped since the last call, in the order they were dropped.
/// Each call takes them: the next call gives only files dropped after it. Empty when the engine
/// is not running.
std::vector<std::wstring> TakeDroppedFiles();

} // namespace orb::Dragdrop
