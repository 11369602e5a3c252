/*
 * Keeps one process-wide list of library credits, which modules fill and LibraryCredits() copies
 * out in order. One mutex guards the list, and entries are matched by name, so registering a name
 * again overwrites its slot instead of adding a second one.
 */
#include "Core/Log/LibraryCredits.hpp"

#include <algorithm>
#include <mutex>

namespace orb {

namespace {

struct Entry {
    LibraryCredit credit;
    std::function<std::wstring()> versionOnUse; // set for a library loaded on first use
};

std::mutex g_mutex;

// Built on the first call, so a registration made during static initialisation finds a constructed
// list. Callers hold g_mutex.
std::vector<Entry>& Registry() {
    static std::vector<Entry> entries;
    return entries;
}

void Replace(Entry entry) {
    auto& entries = Registry();
    const auto at = std::find_if(entries.begin(), entries.end(),
                                 [&](const Entry& e) { return e.credit.name == entry.credit.name; });
    if (at != entries.end())
        *at = std::move(entry);
    else
        entries.push_back(std::move(entry));
}

} // namespace

void AddLibraryCredit(std::wstring name, std::wstring version, std::vector<std::wstring> notice) {
    std::lock_guard lock(g_mutex);
    Replace(Entry{LibraryCredit{std::move(name), std::move(version), std::move(notice)}, {}});
}

void AddLibraryCreditOnUse(std::wstring name, std::function<std::wstring()> version) {
    std::lock_guard lock(g_mutex);
    Replace(Entry{LibraryCredit{std::move(name), {}, {}}, std::move(version)});
}

std::vector<LibraryCredit> LibraryCredits() {
    std::lock_guard lock(g_mutex);
    std::vector<LibraryCredit> credits;
    for (const Entry& entry : Registry()) {
        LibraryCredit credit = entry.credit;
        if (entry.versionOnUse) {
            // Runs with g_mutex held, so the callback must not call this file's public functions,
            // which would lock it again.
            credit.version = entry.versionOnUse();
            if (credit.version.empty()) {
                continue;
            }
        }
        credits.push_back(std::move(credit));
    }
    return credits;
}

} // namespace orb
