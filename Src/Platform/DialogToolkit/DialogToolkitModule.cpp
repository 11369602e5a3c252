#include "Platform/DialogToolkit.hpp"
#include "Platform/Dialogs.hpp"
#include "Platform/LibraryVersions.hpp"

#include <dlfcn.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <system_error>

namespace orb::platform {

namespace {

constexpr const char* ModuleFileName = "orbel-gtk.so";
constexpr const char* ModuleFolder = "engine"; // the engine folder beside the program

std::once_flag g_loadOnce;
std::atomic<const DialogToolkitTable*> g_table{nullptr};

// The module sits in the engine folder beside the program (never the current folder's: code is
// loaded only from where the program itself lies); a program kept elsewhere (a tool in another
// folder) may still find it on the library path.
void* OpenModule(std::string& error) {
    std::error_code failed;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", failed);
    if (!failed) {
        const std::filesystem::path beside = program.parent_path() / ModuleFolder / ModuleFileName;
        if (void* handle = dlopen(beside.c_str(), RTLD_NOW | RTLD_LOCAL)) {
            return handle;
        }
        error = dlerror();
    }
    if (void* handle = dlopen(ModuleFileName, RTLD_NOW | RTLD_LOCAL)) {
        return handle;
    }
    if (error.empty()) {
        error = dlerror();
    }
    return nullptr;
}

// Loads the module once (later calls, from any thread, wait for that one and share its outcome).
// The module stays loaded: GTK cannot be unloaded.
const DialogToolkitTable* Load() {
    std::call_once(g_loadOnce, [] {
        std::string error;
        const DialogToolkitTable* table = nullptr;
        if (void* handle = OpenModule(error)) {
            using Entry = const DialogToolkitTable* (*)();
            const auto entry = reinterpret_cast<Entry>(dlsym(handle, "OrbelModuleEntry"));
            table = entry != nullptr ? entry() : nullptr;
            if (table == nullptr || table->size != sizeof(DialogToolkitTable)) {
                error = std::string(ModuleFileName) + " does not belong to this build";
                table = nullptr;
            }
        }
        if (table == nullptr) {
            std::fprintf(stderr, "[fail]ダイアログのモジュールを読み込めません: %s\n", error.c_str());
            std::fflush(stderr);
        }
        g_table.store(table);
    });
    return g_table.load();
}

// The table when the module is loaded already; never loads it.
const DialogToolkitTable* Loaded() { return g_table.load(); }

// The standard dialogs, made by the module the first time one is asked for.
class DialogsLoadedOnUse final : public IPlatformDialogs {
public:
    bool getOpenFileName(PlatformFileRequest& request) override {
        IPlatformDialogs* dialogs = real();
        return dialogs != nullptr && dialogs->getOpenFileName(request);
    }
    bool getSaveFileName(PlatformFileRequest& request) override {
        IPlatformDialogs* dialogs = real();
        return dialogs != nullptr && dialogs->getSaveFileName(request);
    }
    bool chooseColor(PlatformColorRequest& request) override {
        IPlatformDialogs* dialogs = real();
        return dialogs != nullptr && dialogs->chooseColor(request);
    }
    bool chooseFont(PlatformFontRequest& request) override {
        IPlatformDialogs* dialogs = real();
        return dialogs != nullptr && dialogs->chooseFont(request);
    }
    std::optional<std::wstring> browseForFolder(const PlatformFolderRequest& request) override {
        IPlatformDialogs* dialogs = real();
        return dialogs != nullptr ? dialogs->browseForFolder(request) : std::nullopt;
    }
    // GTK's waiting events are handled whenever the module is loaded, whatever loaded it (a
    // message box as well as a dialog).
    void processPendingEvents() override { ProcessPendingEvents(); }

private:
    IPlatformDialogs* real() {
        std::call_once(m_made, [this] {
            if (const DialogToolkitTable* table = Load()) {
                m_real = table->createDialogs();
            }
        });
        return m_real.get();
    }

    std::once_flag m_made;
    std::unique_ptr<IPlatformDialogs> m_real;
};

} // namespace

std::unique_ptr<IPlatformDialogs> CreatePlatformDialogs() { return std::make_unique<DialogsLoadedOnUse>(); }

bool EnsureGtk() {
    const DialogToolkitTable* table = Load();
    return table != nullptr && table->ensureGtk();
}

void ProcessPendingEvents() {
    if (const DialogToolkitTable* table = Loaded()) {
        table->processPendingEvents();
    }
}

void CloseOpenDialogs() {
    // Before the module is loaded no dialog can be open.
    if (const DialogToolkitTable* table = Loaded()) {
        table->closeOpenDialogs();
    }
}

std::optional<int> ShowMessageDialog(const std::wstring& text, const std::wstring& caption, MessageIcon icon,
                                     const std::vector<MessageButton>& buttons, std::optional<int> dismissResult) {
    const DialogToolkitTable* table = Load();
    return table != nullptr ? table->showMessageDialog(text, caption, icon, buttons, dismissResult) : std::nullopt;
}

std::string GtkLibraryVersion() {
    const DialogToolkitTable* table = Loaded();
    return table != nullptr ? table->libraryVersion() : std::string();
}

} // namespace orb::platform
