#pragma once

// Parts of the engine that are loaded the first time they are needed instead of being linked,
// so that their libraries cost a start nothing. Each is "<name>.so" in the engine folder beside
// the program and hands over a table of functions from its one exported symbol,
// `OrbelModuleEntry` (extern "C", `const void* OrbelModuleEntry()`, returning its table). A table's
// first member is its size in the module's build (std::uint32_t).

#include <atomic>
#include <cstddef>
#include <mutex>
#include <string>

namespace orb::platform {

// Opens the module and returns its table, or null with the reason in `error`. The module is
// looked for in the engine folder beside the program (never the current folder's: code is
// loaded only from where the program itself lies), then by name on the library path (for
// programs kept elsewhere, such as benchmarks). A table of another size than `tableSize` is
// refused (a module of another build). The module stays loaded for the rest of the run.
const void* OpenEngineModule(const char* fileName, std::size_t tableSize, std::string& error);

// The same, writing `failure` and the reason to standard error when the module cannot be opened.
const void* OpenEngineModuleOrSay(const char* fileName, std::size_t tableSize, const char* failure);

// A module opened the first time its table is asked for: from any thread, later calls wait for
// that one and share its outcome (null when it could not be opened).
template <typename Table>
class EngineModule {
public:
    EngineModule(const char* fileName, const char* failure) : m_fileName(fileName), m_failure(failure) {}

    const Table* table() {
        std::call_once(m_once, [this] {
            m_table.store(static_cast<const Table*>(OpenEngineModuleOrSay(m_fileName, sizeof(Table), m_failure)));
        });
        return m_table.load();
    }
    // The table when the module is open already; never opens it.
    const Table* tableIfOpen() const { return m_table.load(); }

private:
    const char* m_fileName;
    const char* m_failure;
    std::once_flag m_once;
    std::atomic<const Table*> m_table{nullptr};
};

} // namespace orb::platform
