#pragma once

#include <string>
#include <vector>

#include "Core/Log/LibraryCredits.hpp"

namespace orb {

// The page start up to the heading; `escapedName` is the program's base name, HTML-escaped.
std::wstring LogHeader(const std::wstring& escapedName);

// The closing credits (the engine first, then each library) and the page end, without a
// final line feed.
std::wstring LogFooter(const std::vector<LibraryCredit>& libraries);

} // namespace orb
