#pragma once

// Parts of the engine that are loaded the first time they are needed instead of being linked,
// so that their libraries cost a start nothing. Each is "<name>.so" in the engine folder beside
// the program and hands over a table of functions from its one exported symbol,
// `OrbelModuleEntry` (extern "C", `const void* OrbelModuleEntry()`, returning its table). A table's
// first member is its size in the module's build (std::uint32_t).
//
// Each module also carries a stamp (EngineModuleStamp) in a section of its own, which can be
// read from its file without loading it: its file name, its table's size and the build it was
// made by. A module whose stamp does not match this build is refused before any of its code runs.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>

namespace orb::platform {

// The stamp a module carries in its section ORB_ENGINE_MODULE_SECTION.
struct EngineModuleStamp {
    char mark[16]; // "Orbel module", zero-padded
    char fileName[48]; // "orbel-gtk.so", ...
    std::uint32_t tableSize;
    char build[40]; // the identity of the build that made it (made once per build folder)
};

#define ORB_ENGINE_MODULE_SECTION "orbel_module"
inline constexpr char EngineModuleMark[] = "Orbel module";

// The stamp of a module of the build `build` (in a module's entry file: its file name, its
// table's size and ORB_MODULE_BUILD_ID, which the build defines there).
constexpr EngineModuleStamp MakeEngineModuleStamp(const char* fileName, std::size_t tableSize, const char* build) {
    EngineModuleStamp stamp{};
    for (std::size_t i = 0; i + 1 < sizeof stamp.mark && EngineModuleMark[i] != '\0'; ++i) {
        stamp.mark[i] = EngineModuleMark[i];
    }
    for (std::size_t i = 0; i + 1 < sizeof stamp.fileName && fileName[i] != '\0'; ++i) {
        stamp.fileName[i] = fileName[i];
    }
    stamp.tableSize = static_cast<std::uint32_t>(tableSize);
    for (std::size_t i = 0; i + 1 < sizeof stamp.build && build[i] != '\0'; ++i) {
        stamp.build[i] = build[i];
    }
    return stamp;
}

// What a look at a module's file found.
enum class ModuleFileState {
    Fine,
    Missing, // no such file in the engine folder
    NotOfThisBuild, // a file of another build, or no module at all
};

struct ModuleFileCheck {
    ModuleFileState state = ModuleFileState::Fine;
    std::string reason; // when not Fine: the file's path and what is wrong with it
};

// Looks at the module's file in the engine folder beside the program, without loading it: it
// must be there and carry the stamp of this build for `fileName` and a table of `tableSize`
// bytes. Fine as well for a program with no engine folder beside it (it finds its modules on
// the library path, and they are checked when they are opened).
ModuleFileCheck CheckEngineModuleFile(const char* fileName, std::size_t tableSize);

// Where reports of modules that cannot be opened go: the engine sets it to its log (any thread
// may report). Until it is set they go to standard error.
using EngineModuleReport = void (*)(const std::string& text);
void SetEngineModuleReport(EngineModuleReport report);

// Opens the module and returns its table, or null with the reason in `error` (naming the
// module's file). The module is looked for in the engine folder beside the program (never the
// current folder's: code is loaded only from where the program itself lies); a program with no
// engine folder beside it looks for it by name on the library path (for programs kept
// elsewhere, such as benchmarks). A module whose stamp is not this build's, or whose table has
// another size than `tableSize`, is refused. The module stays loaded for the rest of the run.
const void* OpenEngineModule(const char* fileName, std::size_t tableSize, std::string& error);

// The same, reporting `failure` and the reason (see SetEngineModuleReport) when the module
// cannot be opened.
const void* OpenEngineModuleOrSay(const char* fileName, std::size_t tableSize, const char* failure,
                                  std::string& error);

// A module opened the first time its table is asked for: from any thread, later calls wait for
// that one and share its outcome (null when it could not be opened).
template <typename Table>
class EngineModule {
public:
    EngineModule(const char* fileName, const char* failure) : m_fileName(fileName), m_failure(failure) {}

    const Table* table() {
        std::call_once(m_once, [this] {
            m_table.store(
                static_cast<const Table*>(OpenEngineModuleOrSay(m_fileName, sizeof(Table), m_failure, m_error)));
            m_tried.store(true);
        });
        return m_table.load();
    }
    // The table when the module is open already; never opens it.
    const Table* tableIfOpen() const { return m_table.load(); }
    // Why the module could not be opened; empty while it is open or has not been asked for.
    std::string failure() const { return m_tried.load() && m_table.load() == nullptr ? m_error : std::string(); }
    // A look at the module's file without loading it (see CheckEngineModuleFile).
    ModuleFileCheck checkFile() const { return CheckEngineModuleFile(m_fileName, sizeof(Table)); }

private:
    const char* m_fileName;
    const char* m_failure;
    std::once_flag m_once;
    std::atomic<const Table*> m_table{nullptr};
    std::atomic<bool> m_tried{false};
    std::string m_error; // written once, before m_tried
};

} // namespace orb::platform
