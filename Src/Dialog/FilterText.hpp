#pragma once

#include <string>
#include <vector>

#include "Orbel/Image.hpp"
#include "Platform/Dialogs.hpp"

namespace orb {

// The filter text handed to the file dialogs: for each filter its description, a line feed,
// its pattern and a line feed; then one more line feed.
std::wstring MakeFilterText(const std::vector<FileFilter>& filters);

// The file dialog's type list of a filter text: description and pattern pairs, ending at an
// empty description (or at the end of the text); line feeds and zero characters both end a
// text. Patterns are split at ";" and trimmed of spaces; all of it in UTF-8.
std::vector<platform::FileTypeFilter> ToDialogFilters(const std::wstring& filterText);

} // namespace orb
