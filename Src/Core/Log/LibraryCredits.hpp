#pragma once

// The libraries this build links, named in the log's closing credits. Each module registers the
// libraries it uses from its init, with the version the library reports at run time.

#include <functional>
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
// Adds a library that is loaded only when first used: `version` is asked each time the credits
// are read, and while it answers nothing (the library was never loaded) the library is left
// out. Replaces an entry of the same name, as above.
void AddLibraryCreditOnUse(std::wstring name, std::function<std::wstring()> version);
// The registered libraries in the order they were first added.
std::vector<LibraryCredit> LibraryCredits();

} // namespace orb
