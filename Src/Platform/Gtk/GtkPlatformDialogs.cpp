#include "Platform/Gtk/GtkDialogs.hpp"
#include "Platform/DialogToolkit.hpp"
#include "Platform/Dialogs.hpp"

namespace orb::platform {

namespace {

class GtkPlatformDialogs final : public IPlatformDialogs {
public:
    void processPendingEvents() override { ProcessPendingEvents(); }
    bool getOpenFileName(PlatformFileRequest& request) override { return platform::GtkGetOpenFileName(request); }
    bool getSaveFileName(PlatformFileRequest& request) override { return platform::GtkGetSaveFileName(request); }
    bool chooseColor(PlatformColorRequest& request) override { return platform::GtkChooseColor(request); }
    bool chooseFont(PlatformFontRequest& request) override { return platform::GtkChooseFont(request); }
    std::optional<std::wstring> browseForFolder(const PlatformFolderRequest& request) override {
        return platform::GtkBrowseForFolder(request);
    }
};

} // namespace

std::unique_ptr<IPlatformDialogs> CreatePlatformDialogs() { return std::make_unique<GtkPlatformDialogs>(); }

} // namespace orb::platform
