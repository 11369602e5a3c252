#include "Platform/DialogToolkit.hpp"
#include "Platform/Dialogs.hpp"
#include "Platform/EngineModules.hpp"
#include "Platform/LibraryVersions.hpp"

#include <mutex>

namespace orb::platform {

namespace {

// GTK cannot be unloaded; the module stays for the rest of the run.
EngineModule<DialogToolkitTable> g_module("orbel-gtk.so", "ダイアログのモジュールを読み込めません");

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
            if (const DialogToolkitTable* table = g_module.table()) {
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
    const DialogToolkitTable* table = g_module.table();
    return table != nullptr && table->ensureGtk();
}

void ProcessPendingEvents() {
    if (const DialogToolkitTable* table = g_module.tableIfOpen()) {
        table->processPendingEvents();
    }
}

void CloseOpenDialogs() {
    // Before the module is loaded no dialog can be open.
    if (const DialogToolkitTable* table = g_module.tableIfOpen()) {
        table->closeOpenDialogs();
    }
}

std::optional<int> ShowMessageDialog(const std::wstring& text, const std::wstring& caption, MessageIcon icon,
                                     const std::vector<MessageButton>& buttons, std::optional<int> dismissResult) {
    const DialogToolkitTable* table = g_module.table();
    return table != nullptr ? table->showMessageDialog(text, caption, icon, buttons, dismissResult) : std::nullopt;
}

std::string GtkLibraryVersion() {
    const DialogToolkitTable* table = g_module.tableIfOpen();
    return table != nullptr ? table->libraryVersion() : std::string();
}

} // namespace orb::platform
