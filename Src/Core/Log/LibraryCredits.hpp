#pragma once

// The libraries this build links, named in the log's closing credits. Each module registers the
// libraries it uses from its init, with the version the library reports at run time.

#include <string>
#include <vector>

namespace orb {

struct LibraryCredit {
    std::wstring name; // "libpng"
    std::wstring version; // "1.6.39" (may be empty)
    std::vector<std::wstring> notice; // attribution lines; a default line when empty
};

// Adds a library, or replaces the entry of the same name. Safe from any thread.
void AddLibraryCredit(std::wstring name, std::wstring version, std::vector<std::wstring> notice = {});
// The registered libraries in the order they were first added.
std::vector<LibraryCredit> LibraryCredits();

} // namespace orb
