#pragma once

#include <string>
#include <vector>

#include "Orbel/Image.hpp"

namespace orb {

// The filter text handed to the file dialogs: for each filter its description, a line feed,
// its pattern and a line feed; then one more line feed.
std::wstring MakeFilterText(const std::vector<FileFilter>& filters);

// The platform's form of a filter text: every line feed turned into a zero character, which
// gives zero-terminated description/pattern pairs ending in an empty string.
std::wstring ToPlatformFilter(const std::wstring& filterText);

} // namespace orb
