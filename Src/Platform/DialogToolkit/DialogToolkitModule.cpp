#include "Platform/DialogToolkit.hpp"
#include "Platform/Dialogs.hpp"
#include "Platform/EngineModules.hpp"
#include "Platform/LibraryVersions.hpp"

#include <mutex>

namespace orb::platform {

namespace {

// GTK cannot be unloaded; the module stays for the rest of the run.
EngineModule<DialogToolkitTable> g_module(DialogToolkitModuleFileName, "ダイアログのモジュールを読み込めません");

// The standard dialogs, made by the module the first time one is asked for.
class DialogsLoadedOnUse final : public IPlatformDialogs {
public:
    std::optional<std::string> openFile(const OpenFileOptions& options) override {
        IPlatformDialogs* dialogs = real();
        return dialogs != nullptr ? dialogs->openFile(options) : std::nullopt;
    }
    std::optional<std::string> saveFile(const SaveFileOptions& options) override {
        IPlatformDialogs* dialogs = real();
        return dialogs != nullptr ? dialogs->saveFile(options) : std::nullopt;
    }
    std::optional<Color> chooseColor(const ColorOptions& options) override {
        IPlatformDialogs* dialogs = real();
        return dialogs != nullptr ? dialogs->chooseColor(options) : std::nullopt;
    }
    std::optional<ChosenFont> chooseFont(const FontOptions& options) override {
        IPlatformDialogs* dialogs = real();
        return dialogs != nullptr ? dialogs->chooseFont(options) : std::nullopt;
    }
    std::optional<std::string> chooseFolder(const FolderOptions& options) override {
        IPlatformDialogs* dialogs = real();
        return dialogs != nullptr ? dialogs->chooseFolder(options) : std::nullopt;
    }
    // GTK's waiting events are handled whenever the module is loaded, whatever loaded it (a
    // message box as well as a dialog).
    void processPendingEvents() override { ProcessPendingEvents(); }
    // Before the module is loaded there is nothing of GTK's to serve.
    bool servesEvents() const override { return g_module.tableIfOpen() != nullptr; }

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

ModuleFileCheck CheckDialogToolkitModuleFile() { return g_module.checkFile(); }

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

std::optional<MessageAnswer> ShowMessageDialog(const std::string& text, const std::string& caption, MessageIcon icon,
                                               const std::vector<MessageButton>& buttons,
                                               std::optional<MessageAnswer> dismissAnswer) {
    const DialogToolkitTable* table = g_module.table();
    return table != nullptr ? table->showMessageDialog(text, caption, icon, buttons, dismissAnswer) : std::nullopt;
}

std::string GtkLibraryVersion() {
    const DialogToolkitTable* table = g_module.tableIfOpen();
    return table != nullptr ? table->libraryVersion() : std::string();
}

} // namespace orb::platform
