#include "Platform/Gtk/GtkDialogs.hpp"
#include "Platform/Gtk/PlatformDialogs.hpp"

namespace orb {

namespace {

class GtkPlatformDialogs final : public IPlatformDialogs {
public:
    bool getOpenFileName(PlatformFileRequest& request) override { return gtkui::GtkGetOpenFileName(request); }
    bool getSaveFileName(PlatformFileRequest& request) override { return gtkui::GtkGetSaveFileName(request); }
    bool chooseColor(PlatformColorRequest& request) override { return gtkui::GtkChooseColor(request); }
    bool chooseFont(PlatformFontRequest& request) override { return gtkui::GtkChooseFont(request); }
    std::optional<std::wstring> browseForFolder(const PlatformFolderRequest& request) override {
        return gtkui::GtkBrowseForFolder(request);
    }
};

} // namespace

std::unique_ptr<IPlatformDialogs> CreatePlatformDialogs() { return std::make_unique<GtkPlatformDialogs>(); }

} // namespace orb
