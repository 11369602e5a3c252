#include "Core/Log/LibraryCredits.hpp"

#include <algorithm>
#include <mutex>

namespace orb {

namespace {
std::mutex g_mutex;
std::vector<LibraryCredit>& Registry() {
    static std::vector<LibraryCredit> credits;
    return credits;
}
} // namespace

void AddLibraryCredit(std::wstring name, std::wstring version, std::vector<std::wstring> notice) {
    std::lock_guard lock(g_mutex);
    auto& credits = Registry();
    const auto at =
        std::find_if(credits.begin(), credits.end(), [&](const LibraryCredit& credit) { return credit.name == name; });
    LibraryCredit credit{std::move(name), std::move(version), std::move(notice)};
    if (at != credits.end())
        *at = std::move(credit);
    else
        credits.push_back(std::move(credit));
}

std::vector<LibraryCredit> LibraryCredits() {
    std::lock_guard lock(g_mutex);
    return Registry();
}

} // namespace orb
